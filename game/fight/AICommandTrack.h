#pragma once

#include <vector>

#include "game/fight/AICommandMixerBehaviour.h"

namespace game {

/// Orders for the bound platoon (`binding`), one per clip.
class AICommandTrack : public engine::ClipTrack<AICommandClip> {
public:
    std::vector<AICommandBehaviour> behaviours;
    AICommandMixerBehaviour mixer;

    void OnGraphCreate(engine::Director& director) override;
    void OnGraphDestroy(engine::Director&) override;
    void ProcessFrame(engine::Director& director,
                      std::span<const engine::ClipFrame> frames) override;
};

}  // namespace game
