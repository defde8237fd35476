/*
 * Counts story time from entry and finishes the node when the set wait is reached.
 */
#include "game/story/WaitNode.h"

namespace game {

void WaitNode::OnEnter() {
    StoryBaseNode::OnEnter();
    playingTime = 0;
    isPlaying = true;
}

void WaitNode::UpdateNode(float time) {
    if (!isPlaying || !data) return;
    playingTime += time;
    // 1 of 4 seconds gives 25; a wait of 0 skips the division and finishes at the first update.
    if (data->waitTime > 0)
        data->progress = static_cast<int>(playingTime / data->waitTime * 100.0f);
    if (playingTime >= data->waitTime) OnFinish();
}

void WaitNode::OnFinish() {
    playingTime = 0;
    isPlaying = false;
    if (data) data->progress = 0;
    StoryBaseNode::OnFinish();
}

}  // namespace game
