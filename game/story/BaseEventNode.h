#pragma once

#include <string>
#include <vector>

#include "game/frame/GameEvent.h"
#include "game/story/StoryBaseNode.h"

namespace game {

/// A node that, once entered, waits until every id of `EnterEvents` has arrived as a
/// `Global_Event`, then does its work (OnEnterConditionMet). When it finishes it posts
/// every id of `SendEvents`, after its successors have been entered.
class BaseEventNode : public StoryBaseNode {
public:
    std::vector<std::string> EnterEvents;
    std::vector<std::string> SendEvents;
    std::vector<std::string> enterList;  // run-time: EnterEvents not yet received
    bool isEnter = false;                // run-time: the enter condition was met

    void OnEnter() override;
    void OnFinish() override;

protected:
    virtual void OnGlobalEvent(const std::string& eventId);
    virtual void OnEnterConditionMet() {}

private:
    void CheckCanEnter();
    FGEventDelegate<GameEvent::Global_Event> GlobalListener() {
        return FGEventDelegate<GameEvent::Global_Event>::Of<&BaseEventNode::OnGlobalEvent>(this);
    }
};

}  // namespace game
