#pragma once

#include <string>

#include "engine/graph/GraphNode.h"
#include "game/story/NodeStatus.h"

namespace game {

class StoryGraph;

/// Base of every story and city guide node. The graph enters a node (OnEnter), ticks it
/// while it runs (UpdateNode) and enters its successors when it finishes (OnFinish).
/// Kinds register with engine::GraphRegistry (see RegisterStoryNode in StoryNodeKinds.h).
class StoryBaseNode : public engine::GraphNode {
public:
    NodeStatus curStatus = NodeStatus::notEnter;
    StoryGraph* curGraph = nullptr;  // null when the node's graph is no StoryGraph
    float curTimeInterval = 0;       // kept for content; nothing reads it

    virtual void OnEnter();
    virtual void UpdateNode(float time);
    virtual void MoveNext();
    virtual void Reset();
    /// Marks the node finished and lets its graph enter the successors.
    virtual void OnFinish();

    /// The text log lines and the `story` dump show: the asset name unless a kind says.
    std::string ToString() const override { return name; }

protected:
    void Init() override;
};

}  // namespace game
