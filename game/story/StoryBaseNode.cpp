/*
 * Supplies the default node life: Init resets the status and finds the story graph, entry marks
 * the node entered, and finishing reports back to that graph.
 */
#include "game/story/StoryBaseNode.h"

#include "engine/core/Log.h"
#include "game/story/StoryGraph.h"

namespace game {

void StoryBaseNode::Init() {
    curStatus = NodeStatus::notEnter;
    engine::GraphNode::Init();
    curGraph = dynamic_cast<StoryGraph*>(graph);
    if (!curGraph) engine::Log::Error("graph不是相应的类型  检查是否用错了位置");
}

void StoryBaseNode::OnEnter() {
    curStatus = NodeStatus::Enter;
}

void StoryBaseNode::UpdateNode(float) {}

void StoryBaseNode::MoveNext() {}

void StoryBaseNode::Reset() {}

void StoryBaseNode::OnFinish() {
    curStatus = NodeStatus::Exit;
    // The status must already be Exit, since the graph enters successors inside this call; null
    // means those on the output ports.
    if (curGraph) curGraph->OnNodePlayFinish(this, nullptr);
}

}  // namespace game
