/*
 * Starts a clip and then waits for the playback-end event; the time added up in UpdateNode feeds
 * only the progress figure and never ends the node.
 */
#include "game/story/VideoNode.h"

#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "engine/video/ClipLength.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/StoryGraph.h"

namespace game {

void VideoNode::Init() {
    StoryBaseNode::Init();
    if (data) data->Duration = engine::VideoClipSeconds(data->clip);
}

void VideoNode::OnEnter() {
    StoryBaseNode::OnEnter();
    // Added before PlayVideo, so an end reported during that call is heard too.
    GameMsgMgr::GetInstance().AddListener<GameEvent::VIDEO_PLAYEND>(Listener());
    if (!data) {
        engine::Log::Error("视频数据不存在");
        return;
    }
    playingTime = 0;
    if (curGraph) curGraph->PlayVideo(*data);
}

void VideoNode::UpdateNode(float time) {
    if (!data) return;
    playingTime += time;
    // 3 seconds into a 12 second clip give 25; a clip without a known length has Duration 0 and
    // leaves progress alone.
    if (data->Duration > 0) data->progress = static_cast<int>(playingTime / data->Duration * 100.0);
}

void VideoNode::OnVideoPlayEnd(const std::string&) {
    OnFinish();
    if (HideVideoOnEnd && StoryGameMgr::instance) StoryGameMgr::instance->ShowVideo(false);
}

void VideoNode::OnFinish() {
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::VIDEO_PLAYEND>(Listener());
    playingTime = 0;
    if (data) data->progress = 0;
    StoryBaseNode::OnFinish();
}

std::any VideoNode::GetValue(const engine::NodePort&) {
    return std::string("VideoNode");
}

// Shows the last part of the clip path: "Video/Opening" gives "Opening", and a path without a
// slash is shown whole.
std::string VideoNode::ToString() const {
    if (!data || data->clip.empty()) return "节点:VideoNode 视频为空";
    const auto slash = data->clip.rfind('/');
    return "节点:VideoNode " +
           (slash == std::string::npos ? data->clip : data->clip.substr(slash + 1));
}

}  // namespace game
