#include "game/story/SwitchSceneNode.h"

#include "engine/core/Log.h"
#include "game/story/SwitchGameMgr.h"

namespace game {

void SwitchSceneNode::OnEnter() {
    StoryBaseNode::OnEnter();
    if (!FightGameInfo || FightGameInfo->ScenePath.empty())
        engine::Log::Error("SwitchSceneNode " + name + ": no scene to switch to");
    else if (!SwitchGameMgr::instance)
        engine::Log::Error("SwitchSceneNode " + name + ": no SwitchGameMgr");
    else
        SwitchGameMgr::instance->SwitchGame(FightGameInfo->ScenePath);
    OnFinish();
}

}  // namespace game
