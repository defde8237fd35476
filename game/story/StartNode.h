#pragma once

#include "game/story/StoryBaseNode.h"

namespace game {

/// Where a graph starts: StartPlay enters every start node, which finishes inside its
/// own entry.
class StartNode : public StoryBaseNode {
public:
    void OnEnter() override;
    void MoveNext() override;
    std::string ToString() const override { return "节点StartNode"; }
};

}  // namespace game
