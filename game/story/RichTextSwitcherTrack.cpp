/*
 * Turns the track's clips into run-time behaviours when the graph is created, then each frame
 * resolves the bound label and passes it with those behaviours and the clip frames to the mixer.
 */
#include "game/story/RichTextSwitcherTrack.h"

#include "engine/scene/SceneObject.h"

namespace game {

void RichTextSwitcherTrack::OnGraphCreate(engine::Director&) {
    behaviours.clear();
    for (const RichTextSwitcherClip& c : clips)
        behaviours.push_back({c.color, c.fontSize, c.text});
    // A fresh mixer forgets the label, defaults and first-frame flag of an earlier run.
    mixer = RichTextSwitcherMixerBehaviour{};
}

void RichTextSwitcherTrack::ProcessFrame(engine::Director& director,
                                         std::span<const engine::ClipFrame> frames) {
    engine::SceneObject* bound = Bound(director);
    mixer.ProcessFrame(bound ? bound->GetComponent<engine::RichText>() : nullptr, behaviours,
                       frames);
}

}  // namespace game
