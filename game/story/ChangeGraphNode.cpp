/*
 * Loads another story graph and hands it to the story manager; a failure is logged and leaves the
 * node entered but unfinished.
 */
#include "game/story/ChangeGraphNode.h"

#include "engine/core/Log.h"
#include "engine/graph/GraphLoader.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/StoryGraph.h"

namespace game {

void ChangeGraphNode::OnEnter() {
    StoryBaseNode::OnEnter();
    // The cast yields null for a graph of another kind, so the check below treats it like a graph
    // that could not be had.
    auto* next = GraphPrefab.empty()
                     ? nullptr
                     : dynamic_cast<StoryGraph*>(engine::GraphAssets::Load(GraphPrefab.path));
    if (!next || !StoryGameMgr::instance) {
        // Stays running: the story has nowhere to go.
        engine::Log::Error("ChangeGraphNode " + name + ": " +
                           (next                  ? std::string("no StoryGameMgr")
                            : GraphPrefab.empty() ? std::string("no graph")
                                                  : "no story graph at " + GraphPrefab.path));
        return;
    }
    StoryGameMgr::instance->ChangeGraph(next);
    OnFinish();
}

}  // namespace game
