/*
 * Turns a click or a key press into an early end of the current video, using the manager's player
 * and its normal end handling.
 */
#include "game/story/StoryVideoSkip.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/video/VideoPlayer.h"
#include "game/story/StoryGameMgr.h"

namespace game {

bool StoryVideoSkip::Skip() {
    StoryGameMgr* mgr = StoryGameMgr::instance;
    engine::VideoPlayer* player = mgr ? mgr->videoPlayer.Get() : nullptr;
    // Without a manager, a player or a playing clip the input is ignored, so no end message is
    // sent.
    if (!player || !player->isPlaying()) return false;
    engine::Log::Info("跳过视频:" + player->clip);
    player->Stop();
    // Called directly so that listeners get the same VIDEO_PLAYEND as after a full run.
    mgr->OnVideoPlayEnd(*player);
    return true;
}

void StoryVideoSkip::OnPointerClick(engine::PointerEventData&) {
    Skip();
}

void StoryVideoSkip::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
        Input::GetKeyDown(KeyCode::Escape))
        Skip();
}

}  // namespace game
