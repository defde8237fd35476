/*
 * Creates the prefab through the node's graph, then finishes; without a graph it only finishes.
 */
#include "game/story/LoadResNode.h"

#include "game/story/StoryGraph.h"

namespace game {

void LoadResNode::OnEnterConditionMet() {
    if (curGraph) curGraph->LoadGamePrefab(ResPrefab);
    OnFinish();
}

}  // namespace game
