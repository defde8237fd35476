/*
 * Feeds the mixer: graph creation copies the clips into behaviours, and each frame passes them on
 * with the weights and the bound light.
 */
#include "game/story/LightTrack.h"

#include "engine/scene/SceneObject.h"

namespace game {

void LightTrack::OnGraphCreate(engine::Director&) {
    // Keeps the order of `clips`, since the mixer pairs behaviours and frames by index.
    behaviours.clear();
    for (const LightClip& c : clips)
        behaviours.push_back({c.color, c.intensity});
    mixer = LightMixerBehaviour{};
}

void LightTrack::ProcessFrame(engine::Director& director,
                              std::span<const engine::ClipFrame> frames) {
    engine::SceneObject* bound = Bound(director);
    mixer.ProcessFrame(bound ? bound->GetComponent<engine::Light>() : nullptr, behaviours, frames);
}

}  // namespace game
