/*
 * Gates a story node behind bus events: entering copies the awaited ids and subscribes, arriving
 * ids are struck off the copy, and the work starts once when it is empty.
 */
#include "game/story/BaseEventNode.h"

#include <algorithm>

#include "game/frame/GameMsgMgr.h"

namespace game {

void BaseEventNode::OnEnter() {
    StoryBaseNode::OnEnter();
    isEnter = false;
    enterList = EnterEvents;
    GameMsgMgr::GetInstance().AddListener<GameEvent::Global_Event>(GlobalListener());
    // With no EnterEvents the condition is met at once, inside OnEnter.
    CheckCanEnter();
}

void BaseEventNode::OnGlobalEvent(const std::string& eventId) {
    // One arrival strikes off one entry, so an id listed twice must arrive twice.
    const auto it = std::find(enterList.begin(), enterList.end(), eventId);
    if (it != enterList.end()) enterList.erase(it);
    CheckCanEnter();
}

void BaseEventNode::CheckCanEnter() {
    if (!enterList.empty() || isEnter) return;
    isEnter = true;
    OnEnterConditionMet();
}

void BaseEventNode::OnFinish() {
    StoryBaseNode::OnFinish();
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::Global_Event>(GlobalListener());
    // Copied: a listener may change this node's fields while the events go out.
    const std::vector<std::string> events = SendEvents;
    for (const std::string& eventId : events)
        GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Global_Event>(eventId);
}

}  // namespace game
