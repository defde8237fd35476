#pragma once

#include "engine/scene/SceneObject.h"
#include "game/fight/AICommandClip.h"

namespace game {

/// The run-time copy of an AICommandClip, its target resolved through the director.
struct AICommandBehaviour {
    AICommand::CommandType commandType = AICommand::CommandType::GoToAndIdle;
    engine::Ref<Unit> targetUnit;
    engine::Vec3 targetPosition;
    bool commandExecuted = false;

    static AICommandBehaviour Create(const AICommandClip& clip,
                                     const engine::SceneObject& director) {
        AICommandBehaviour b;
        b.commandType = clip.commandType;
        b.targetUnit = clip.targetUnit.Resolve(director);
        b.targetPosition = clip.targetPosition;
        return b;
    }
};

}  // namespace game
