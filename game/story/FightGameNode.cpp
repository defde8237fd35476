/*
 * Hides the story video, starts the fight and waits on the bus for its end, which finishes the
 * node.
 */
#include "game/story/FightGameNode.h"

#include "engine/core/Log.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/SwitchGameMgr.h"

namespace game {

void FightGameNode::OnEnter() {
    StoryBaseNode::OnEnter();
    if (StoryGameMgr::instance) StoryGameMgr::instance->ShowVideo(false);
    // Subscribed before the fight starts, so an end posted from within PlayFightGame is still
    // heard.
    GameMsgMgr::GetInstance().AddListener<GameEvent::FightGame_End>(Listener());
    if (SwitchGameMgr::instance)
        SwitchGameMgr::instance->PlayFightGame();
    else
        engine::Log::Error("FightGameNode " + name + ": no SwitchGameMgr");
}

void FightGameNode::OnFightGameEnd(int) {
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::FightGame_End>(Listener());
    OnFinish();
}

}  // namespace game
