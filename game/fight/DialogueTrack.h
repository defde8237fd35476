/*
 * Declares the track that owns the dialogue behaviours from the graph's creation to its
 * destruction.
 */
#pragma once

#include <vector>

#include "game/fight/DialogueBehaviour.h"

namespace game {

/// Lines of dialogue, one per clip.
class DialogueTrack : public engine::ClipTrack<DialogueClip> {
public:
    // Entry i belongs to clip i, so the order must not change while the graph exists.
    std::vector<DialogueBehaviour> behaviours;

    void OnGraphCreate(engine::Director& director) override;
    void OnGraphDestroy(engine::Director&) override { behaviours.clear(); }
    void OnClipPause(engine::Director&, size_t index) override;
    void ProcessFrame(engine::Director& director,
                      std::span<const engine::ClipFrame> frames) override;
};

}  // namespace game
