#pragma once

#include <span>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/timeline/PlayableTrack.h"
#include "game/story/LightBehaviour.h"

namespace game {

/// Blends the bound light's colour and intensity by the clips' weights, with whatever
/// weight is left for the light's own values; puts them back when the cut-scene ends.
class LightMixerBehaviour {
public:
    engine::Color m_DefaultColor;
    float m_DefaultIntensity = 0;
    engine::Ref<engine::Light> m_TrackBinding;
    bool m_FirstFrameHappened = false;

    void ProcessFrame(engine::Light* light, const std::vector<LightBehaviour>& inputs,
                      std::span<const engine::ClipFrame> frames);
    void OnPlayableDestroy();
};

}  // namespace game
