/*
 * Builds one behaviour per clip when the graph is created, in clip order, and each frame passes
 * them with the clip weights to the mixer.
 */
#include "game/fight/AICommandTrack.h"

namespace game {

void AICommandTrack::OnGraphCreate(engine::Director& director) {
    behaviours.clear();
    for (AICommandClip& c : clips) {
        c.displayName = AICommand::TypeName(c.commandType);
        behaviours.push_back(AICommandBehaviour::Create(c, director.sceneObject()));
    }
    // A new mixer drops the first-frame flag and the positions of an earlier run.
    mixer = AICommandMixerBehaviour{};
}

void AICommandTrack::OnGraphDestroy(engine::Director&) {
    behaviours.clear();
}

void AICommandTrack::ProcessFrame(engine::Director& director,
                                  std::span<const engine::ClipFrame> frames) {
    engine::SceneObject* bound = Bound(director);
    // Without a bound platoon the mixer gets null and marks no order as executed, so orders stay
    // pending.
    mixer.ProcessFrame(bound ? bound->GetComponent<Platoon>() : nullptr, behaviours, frames);
}

}  // namespace game
