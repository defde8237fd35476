#pragma once

#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/graph/NodeGraph.h"
#include "engine/scene/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class StoryBaseNode;
struct VideoData;

/// A story graph: StartPlay enters its start nodes, UpdateNode ticks the running ones, and
/// a finishing node's successors are entered at once, depth first.
class StoryGraph : public engine::NodeGraph {
public:
    /// Nested entries deeper than this wait until the cascade above them unwinds, so a
    /// long chain of nodes that finish at once never runs deep on the stack.
    static constexpr int kMaxEntryDepth = 128;
    /// Entries one finish may set off: a loop of nodes that all finish at once would go on
    /// for ever, so past this many it is cut with an error.
    static constexpr int kMaxEntriesAtOnce = 100000;

    std::vector<StoryBaseNode*> runningNodeList;
    bool isStart = false;
    std::vector<engine::Ref<engine::SceneObject>> instantiateObjects;

    void StartPlay();
    void UpdateNode(float time);
    void AddPlayNode(StoryBaseNode* node);
    /// Removes `node` from the running list and enters its successors: those of its
    /// output ports, or `addNodes` when given.
    void OnNodePlayFinish(StoryBaseNode* node, const std::vector<StoryBaseNode*>* addNodes);
    /// Destroys at once every object the graph created that still exists.
    void OnExit();

    void PlayVideo(const VideoData& info);
    engine::SceneObject* LoadUIPrefab(const engine::TemplateRef& prefab);
    engine::SceneObject* LoadTimelinePrefab(const engine::TemplateRef& prefab);
    engine::SceneObject* LoadGamePrefab(const engine::TemplateRef& prefab);

private:
    void Enter(StoryBaseNode* node);

    int m_depth = 0;                        // nested AddPlayNode calls now
    std::vector<StoryBaseNode*> m_waiting;  // entries put off below kMaxEntryDepth
    bool m_warnedDepth = false;
    int m_entriesAtOnce = 0;  // entries since the outermost one began
    bool m_cut = false;
};

}  // namespace game
