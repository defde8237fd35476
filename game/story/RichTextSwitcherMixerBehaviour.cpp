/*
 * Mixes clip values onto one label each frame: colour and size are blended by weight, while the
 * text switches as a whole, to that of the heaviest clip or back to the label's own. The label's
 * first values are stored and put back at the end.
 */
#include "game/story/RichTextSwitcherMixerBehaviour.h"

#include <cmath>

namespace game {

void RichTextSwitcherMixerBehaviour::ProcessFrame(
    engine::RichText* label, const std::vector<RichTextSwitcherBehaviour>& inputs,
    std::span<const engine::ClipFrame> frames) {
    m_TrackBinding = label;
    if (!label) return;
    if (!m_FirstFrameHappened) {
        m_DefaultColor = label->color;
        m_DefaultFontSize = static_cast<float>(label->fontSize);
        m_DefaultText = label->text;
        m_FirstFrameHappened = true;
    }
    engine::Color c{0, 0, 0, 0};
    float size = 0;
    float total = 0;
    float greatest = 0;
    int nonZero = 0;
    std::string text;
    for (size_t i = 0; i < inputs.size() && i < frames.size(); ++i) {
        const float w = frames[i].weight;
        const RichTextSwitcherBehaviour& b = inputs[i];
        c = {c.r + w * b.color.r, c.g + w * b.color.g, c.b + w * b.color.b, c.a + w * b.color.a};
        size += w * b.fontSize;
        total += w;
        if (w != 0) ++nonZero;
        // Strictly greater, so of two equal weights the earlier clip's text stays.
        if (w > greatest) {
            greatest = w;
            text = b.text;
        }
    }
    const float rest = 1 - total;
    label->color = {c.r + rest * m_DefaultColor.r, c.g + rest * m_DefaultColor.g,
                    c.b + rest * m_DefaultColor.b, c.a + rest * m_DefaultColor.a};
    // Sizes 20 and 30 at weight 0.5 each leave rest 0 and give 25.
    label->fontSize = static_cast<int>(std::lrint(size + rest * m_DefaultFontSize));
    // A lone weighted clip shows its text even at a small weight. With weights 0.2 and 0.3, rest
    // is 0.5 and beats 0.3, so the default text returns; it also does with no weighted clip, where
    // rest is 1.
    if (nonZero != 1 && greatest < rest) text = m_DefaultText;
    label->text = text;
}

void RichTextSwitcherMixerBehaviour::OnPlayableDestroy() {
    if (engine::RichText* label = m_TrackBinding.Get(); label && m_FirstFrameHappened) {
        label->color = m_DefaultColor;
        label->fontSize = static_cast<int>(std::lround(m_DefaultFontSize));
        label->text = m_DefaultText;
    }
    m_FirstFrameHappened = false;
}

}  // namespace game
