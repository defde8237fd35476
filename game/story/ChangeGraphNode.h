#pragma once

#include "engine/graph/GraphRef.h"
#include "game/story/StoryBaseNode.h"

namespace game {

/// Switches the story manager to `GraphPrefab` and finishes on the old graph.
class ChangeGraphNode : public StoryBaseNode {
public:
    engine::GraphRef GraphPrefab;

    void OnEnter() override;
};

}  // namespace game
