#pragma once

#include <vector>

#include "game/story/LightClip.h"
#include "game/story/LightMixerBehaviour.h"

namespace game {

/// The bound light's colour and intensity over the cut-scene.
class LightTrack : public engine::ClipTrack<LightClip> {
public:
    std::vector<LightBehaviour> behaviours;
    LightMixerBehaviour mixer;

    void OnGraphCreate(engine::Director&) override;
    void OnGraphDestroy(engine::Director&) override { mixer.OnPlayableDestroy(); }
    void ProcessFrame(engine::Director& director,
                      std::span<const engine::ClipFrame> frames) override;
};

}  // namespace game
