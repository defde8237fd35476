#include "game/story/SwitchSceneNode.h"

#include "engine/core/Log.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/SwitchGameMgr.h"

namespace game {

void SwitchSceneNode::OnEnter() {
    StoryBaseNode::OnEnter();
    // A scene started on its own (the town without the story before it) has no switcher
    // wired in: the story manager makes the global one, as when no scene holds it.
    if (StoryGameMgr::instance && FightGameInfo && !FightGameInfo->ScenePath.empty())
        StoryGameMgr::instance->CreateGlobalManager();
    if (!FightGameInfo || FightGameInfo->ScenePath.empty())
        engine::Log::Error("SwitchSceneNode " + name + ": no scene to switch to");
    else if (!SwitchGameMgr::instance)
        engine::Log::Error("SwitchSceneNode " + name + ": no SwitchGameMgr");
    else
        SwitchGameMgr::instance->SwitchGame(FightGameInfo->ScenePath);
    OnFinish();
}

}  // namespace game
