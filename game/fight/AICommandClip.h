#pragma once

#include "engine/timeline/PlayableTrack.h"
#include "game/fight/AICommand.h"
#include "game/fight/Unit.h"

namespace game {

/// A platoon order placed on a cut-scene: given once when playback reaches it.
struct AICommandClip : engine::PlayableClip {
    AICommand::CommandType commandType = AICommand::CommandType::GoToAndIdle;
    engine::Vec3 targetPosition;
    engine::ExposedReference<Unit> targetUnit;
};

}  // namespace game
