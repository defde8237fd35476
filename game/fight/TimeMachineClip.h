#pragma once

#include <string>

#include "engine/timeline/PlayableTrack.h"
#include "game/fight/Platoon.h"
#include "game/fight/TimeMachineBehaviour.h"

namespace game {

/// A marker, a jump or a pause of the cut-scene itself, under a condition.
struct TimeMachineClip : engine::PlayableClip {
    TimeMachineBehaviour::TimeMachineAction action =
        TimeMachineBehaviour::TimeMachineAction::Marker;
    TimeMachineBehaviour::Condition condition = TimeMachineBehaviour::Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
    engine::ExposedReference<Platoon> platoon;
};

}  // namespace game
