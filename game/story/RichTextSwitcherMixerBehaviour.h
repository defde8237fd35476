#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/timeline/PlayableTrack.h"
#include "engine/ui/Graphic.h"
#include "game/story/RichTextSwitcherBehaviour.h"

namespace game {

/// Blends the bound label's colour and font size by the clips' weights and shows the text
/// of the heaviest clip (the label's own text when the clips weigh too little); puts the
/// label back when the cut-scene ends.
class RichTextSwitcherMixerBehaviour {
public:
    engine::Color m_DefaultColor;
    float m_DefaultFontSize = 0;
    std::string m_DefaultText;
    engine::Ref<engine::RichText> m_TrackBinding;
    bool m_FirstFrameHappened = false;

    void ProcessFrame(engine::RichText* label, const std::vector<RichTextSwitcherBehaviour>& inputs,
                      std::span<const engine::ClipFrame> frames);
    void OnPlayableDestroy();
};

}  // namespace game
