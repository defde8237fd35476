/*
 * Declares a story node whose end is set by the playback-end event, not by its own clock.
 */
#pragma once

#include <optional>

#include "game/frame/GameEvent.h"
#include "game/story/StoryBaseNode.h"
#include "game/story/VideoData.h"

namespace game {

/// Plays `data.clip` on the story's video surface and finishes at the next VIDEO_PLAYEND.
class VideoNode : public StoryBaseNode {
public:
    std::optional<VideoData> data;
    bool HideVideoOnEnd = false;
    double playingTime = 0;

    void OnEnter() override;
    void UpdateNode(float time) override;
    void OnFinish() override;
    void OnVideoPlayEnd(const std::string& clip);
    std::any GetValue(const engine::NodePort& port) override;
    std::string ToString() const override;

protected:
    void Init() override;

private:
    // Entry and finish both build the delegate here, so the one removed names the same method and
    // object as the one added.
    FGEventDelegate<GameEvent::VIDEO_PLAYEND> Listener() {
        return FGEventDelegate<GameEvent::VIDEO_PLAYEND>::Of<&VideoNode::OnVideoPlayEnd>(this);
    }
};

}  // namespace game
