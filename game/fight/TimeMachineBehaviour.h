/*
 * Carries one clip's action and condition through playback, together with flags for what it has
 * already done. The track fills one from each clip, and the mixer asks ConditionMet before it
 * jumps or pauses.
 */
#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "game/fight/Platoon.h"

namespace game {

/// The run-time copy of a TimeMachineClip, its platoon resolved through the director.
class TimeMachineBehaviour {
public:
    enum class TimeMachineAction { Marker = 0, JumpToTime = 1, JumpToMarker = 2, Pause = 3 };
    enum class Condition { Always = 0, Never = 1, PlatoonIsAlive = 2 };

    TimeMachineAction action = TimeMachineAction::Marker;
    Condition condition = Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
    engine::Ref<Platoon> platoon;
    // Set once a pause has run; jumps leave it false.
    bool clipExecuted = false;
    bool missingMarkerReported = false;

    bool ConditionMet() const {
        switch (condition) {
            case Condition::Always:
                return true;
            case Condition::Never:
                return false;
            case Condition::PlatoonIsAlive:
                // With no platoon resolved, the condition fails.
                return platoon && !platoon->CheckIfAllDead();
        }
        return false;
    }
};

}  // namespace game
