/*
 * Copies the clips' messages when the graph is created and, on each frame, logs those of the
 * active clips.
 */
#pragma once

#include <vector>

#include "game/story/SimpleBehaviour.h"
#include "game/story/SimpleClip.h"

namespace game {

/// Plain clips that log their message while they play.
class SimpleTrack : public engine::ClipTrack<SimpleClip> {
public:
    std::vector<SimpleBehaviour> behaviours;

    void OnGraphCreate(engine::Director&) override {
        behaviours.clear();
        for (const SimpleClip& c : clips)
            behaviours.push_back({c.message});
    }
    void ProcessFrame(engine::Director&, std::span<const engine::ClipFrame> frames) override {
        // Frames and behaviours pair by index, so the shorter list sets the limit: 3 frames with 2
        // behaviours visit 0 and 1.
        for (size_t i = 0; i < frames.size() && i < behaviours.size(); ++i)
            if (frames[i].active) behaviours[i].ProcessFrame();
    }
};

}  // namespace game
