#pragma once

#include <span>
#include <vector>

#include "engine/timeline/PlayableTrack.h"
#include "game/fight/AICommandBehaviour.h"
#include "game/fight/Platoon.h"

namespace game {

/// Runs over the clips of an AICommandTrack each frame: every clip that has weight orders
/// the bound platoon, once.
class AICommandMixerBehaviour {
public:
    engine::Ref<Platoon> trackBinding;
    bool firstFrameHappened = false;
    std::vector<engine::Vec3> defaultPositions;
    std::vector<engine::Vec3> newPositions;
    std::vector<engine::Vec3> finalPositions;
    std::vector<engine::Vec3> previousInputFinalPositions;

    void ProcessFrame(Platoon* platoon, std::vector<AICommandBehaviour>& inputs,
                      std::span<const engine::ClipFrame> frames);
};

}  // namespace game
