#pragma once

#include "engine/app/EngineComponents.h"
#include "engine/core/Log.h"
#include "game/frame/GameComponents.h"

namespace fuzz {

/// Silences the log and registers every engine and game component kind, as the game does.
inline void KnowEveryKindQuietly() {
    engine::Log::Subscribe([](const engine::LogMessage&) {});
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
}

}  // namespace fuzz
