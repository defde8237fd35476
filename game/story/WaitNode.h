#pragma once

#include <optional>

#include "game/story/StoryBaseNode.h"
#include "game/story/WaitData.h"

namespace game {

/// Finishes once `data.waitTime` seconds of story time have passed since its entry.
class WaitNode : public StoryBaseNode {
public:
    std::optional<WaitData> data;
    float playingTime = 0;
    bool isPlaying = false;

    void OnEnter() override;
    void UpdateNode(float time) override;
    void OnFinish() override;
};

}  // namespace game
