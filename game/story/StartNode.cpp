/*
 * Entry runs through MoveNext to OnFinish without waiting for a tick.
 */
#include "game/story/StartNode.h"

namespace game {

void StartNode::OnEnter() {
    curStatus = NodeStatus::Enter;
    MoveNext();
}

void StartNode::MoveNext() {
    OnFinish();
}

}  // namespace game
