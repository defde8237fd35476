/*
 * Mixes the clip values onto one light each frame. The first frame that has a light stores its own
 * values, every blend starts from those, and OnPlayableDestroy writes them back.
 */
#include "game/story/LightMixerBehaviour.h"

#include "engine/scene/SceneObject.h"

namespace game {

void LightMixerBehaviour::ProcessFrame(engine::Light* light,
                                       const std::vector<LightBehaviour>& inputs,
                                       std::span<const engine::ClipFrame> frames) {
    m_TrackBinding = light;
    if (!light) return;
    // Stored once only: afterwards the light holds blended values, which must not become the
    // defaults.
    if (!m_FirstFrameHappened) {
        m_DefaultColor = light->color;
        m_DefaultIntensity = light->intensity;
        m_FirstFrameHappened = true;
    }
    engine::Color c{0, 0, 0, 0};
    float intensity = 0;
    float total = 0;
    for (size_t i = 0; i < inputs.size() && i < frames.size(); ++i) {
        const float w = frames[i].weight;
        c = {c.r + w * inputs[i].color.r, c.g + w * inputs[i].color.g, c.b + w * inputs[i].color.b,
             c.a + w * inputs[i].color.a};
        intensity += w * inputs[i].intensity;
        total += w;
    }
    // With weights 0.25 and 0.5, rest is 0.25, so a default intensity of 2 adds 0.5.
    const float rest = 1 - total;
    light->color = {c.r + rest * m_DefaultColor.r, c.g + rest * m_DefaultColor.g,
                    c.b + rest * m_DefaultColor.b, c.a + rest * m_DefaultColor.a};
    light->intensity = intensity + rest * m_DefaultIntensity;
}

void LightMixerBehaviour::OnPlayableDestroy() {
    // Without a stored first frame the defaults never came from a light, so nothing is written
    // back.
    if (engine::Light* light = m_TrackBinding.Get(); light && m_FirstFrameHappened) {
        light->color = m_DefaultColor;
        light->intensity = m_DefaultIntensity;
    }
    m_FirstFrameHappened = false;
}

}  // namespace game
