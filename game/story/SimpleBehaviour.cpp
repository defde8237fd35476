/*
 * Writes the message copied from the clip to the info log.
 */
#include "game/story/SimpleBehaviour.h"

#include "engine/core/Log.h"

namespace game {

void SimpleBehaviour::ProcessFrame() const {
    engine::Log::Info(message);
}

}  // namespace game
