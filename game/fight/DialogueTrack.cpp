/*
 * Creates one behaviour per clip in clip order and forwards frames and pause notices to it by
 * index.
 */
#include "game/fight/DialogueTrack.h"

namespace game {

void DialogueTrack::OnGraphCreate(engine::Director& director) {
    behaviours.clear();
    for (const DialogueClip& c : clips) {
        behaviours.emplace_back(c);
        behaviours.back().OnPlayableCreate(director);
    }
}

void DialogueTrack::OnClipPause(engine::Director&, size_t index) {
    // The check ignores a notice that comes when the behaviours have been cleared.
    if (index < behaviours.size()) behaviours[index].OnBehaviourPause();
}

void DialogueTrack::ProcessFrame(engine::Director&, std::span<const engine::ClipFrame> frames) {
    // Inactive clips are skipped, and the shorter of the two lists sets the limit.
    for (size_t i = 0; i < frames.size() && i < behaviours.size(); ++i)
        if (frames[i].active) behaviours[i].ProcessFrame(frames[i].weight);
}

}  // namespace game
