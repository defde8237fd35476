#pragma once

#include <vector>

#include "game/story/RichTextSwitcherClip.h"
#include "game/story/RichTextSwitcherMixerBehaviour.h"

namespace game {

/// The bound rich text label's colour, size and text over the cut-scene.
class RichTextSwitcherTrack : public engine::ClipTrack<RichTextSwitcherClip> {
public:
    std::vector<RichTextSwitcherBehaviour> behaviours;
    RichTextSwitcherMixerBehaviour mixer;

    void OnGraphCreate(engine::Director&) override;
    void OnGraphDestroy(engine::Director&) override { mixer.OnPlayableDestroy(); }
    void ProcessFrame(engine::Director& director,
                      std::span<const engine::ClipFrame> frames) override;
};

}  // namespace game
