/*
 * Opens a talk panel once the node's enter conditions are met and finishes on Talk_End, removing
 * the panel.
 */
#include "game/story/TalkNode.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryGraph.h"

namespace game {

void TalkNode::OnEnter() {
    // The listener goes in before the base entry, so a panel opened during that call cannot report
    // its end unheard.
    GameMsgMgr::GetInstance().AddListener<GameEvent::Talk_End>(Listener());
    BaseEventNode::OnEnter();
}

void TalkNode::OnEnterConditionMet() {
    curTalkGo = curGraph ? curGraph->LoadUIPrefab(talkContext) : nullptr;
}

void TalkNode::OnTalkEnd(int) {
    if (isEnter) OnFinish();
}

void TalkNode::OnFinish() {
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::Talk_End>(Listener());
    if (engine::SceneObject* panel = curTalkGo.Get()) engine::Destroy(panel);
    BaseEventNode::OnFinish();
}

}  // namespace game
