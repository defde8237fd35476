/*
 * Runs the graph as a set of active nodes. StartPlay enters the start nodes, and a node that
 * finishes calls OnNodePlayFinish, which removes it and sends its successors through AddPlayNode.
 * As a node may finish inside its own entry, these calls nest; a depth limit turns deep nesting
 * into a queue, and an entry limit ends endless loops. Templates are created through StoryGameMgr
 * and recorded here, so that OnExit can destroy them.
 */
#include "game/story/StoryGraph.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/story/StartNode.h"
#include "game/story/StoryGameMgr.h"

namespace game {

void StoryGraph::StartPlay() {
    isStart = true;
    instantiateObjects.clear();
    runningNodeList.clear();
    for (const auto& n : nodes)
        if (auto* start = dynamic_cast<StartNode*>(n.get())) AddPlayNode(start);
}

void StoryGraph::UpdateNode(float time) {
    if (!isStart) return;
    // By index over the live list: a node finishing in its tick swaps the last one into
    // its slot, and nodes entered meanwhile are ticked in this frame too.
    for (std::size_t i = 0; i < runningNodeList.size(); ++i)
        runningNodeList[i]->UpdateNode(time);
}

void StoryGraph::AddPlayNode(StoryBaseNode* node) {
    // The count covers the whole cascade, queued entries included: entry 100000 still runs and
    // entry 100001 is dropped. Only the first drop logs.
    if (++m_entriesAtOnce > kMaxEntriesAtOnce) {
        if (!m_cut)
            engine::Log::Error(path + ": " + node->ToString() + " and the nodes before it " +
                               "finish and enter each other without end; the loop is cut");
        m_cut = true;
        if (m_depth == 0) {  // nothing above to unwind
            m_entriesAtOnce = 0;
            m_cut = false;
        }
        return;
    }
    // In a chain of 300 nodes that finish at once, 1 to 128 nest and 129 is queued. Once they
    // unwind, 129 to 256 nest and 257 is queued, then 257 to 300 run.
    if (m_depth >= kMaxEntryDepth) {
        if (!m_warnedDepth) {
            m_warnedDepth = true;
            engine::Log::Warning(path + ": more than " + std::to_string(kMaxEntryDepth) +
                                 " nodes finish inside one another; the rest are entered "
                                 "in order as the chain unwinds");
        }
        m_waiting.push_back(node);
        return;
    }
    Enter(node);
    // Nested calls leave the queue to the outermost one, which runs it by index because Enter may
    // append to it meanwhile.
    if (m_depth > 0) return;
    // The outermost entry enters what was put off, first come first.
    for (std::size_t i = 0; i < m_waiting.size(); ++i)
        Enter(m_waiting[i]);
    // The limits and their log flags are per cascade, so they start afresh for the next outermost
    // entry.
    m_waiting.clear();
    m_warnedDepth = false;
    m_entriesAtOnce = 0;
    m_cut = false;
}

void StoryGraph::Enter(StoryBaseNode* node) {
    ++m_depth;
    // The node is listed before OnEnter, since it may finish inside that call and OnNodePlayFinish
    // must find it to remove it.
    runningNodeList.push_back(node);
    try {
        node->OnEnter();
    } catch (...) {
        // Without this a throwing node would leave the depth raised, and later outermost entries
        // would be taken for nested ones and not empty the queue.
        --m_depth;
        throw;
    }
    --m_depth;
}

void StoryGraph::OnNodePlayFinish(StoryBaseNode* node,
                                  const std::vector<StoryBaseNode*>* addNodes) {
    engine::Log::Warning("节点播放完毕:" + node->ToString());
    for (std::size_t i = 0; i < runningNodeList.size(); ++i) {
        if (runningNodeList[i] != node) continue;
        // Order is given up for a cheap removal: finishing A in [A, B, C] leaves [C, B]. One entry
        // is removed, before successors are entered, so a loop back to this node lists it anew.
        runningNodeList[i] = runningNodeList.back();
        runningNodeList.pop_back();
        break;
    }
    // Null and empty differ: null follows the output ports in order, while an empty list enters
    // nothing.
    if (!addNodes) {
        for (const engine::NodePort* out : node->Outputs())
            for (const engine::NodePort* to : out->connections)
                if (auto* next = dynamic_cast<StoryBaseNode*>(to->node)) AddPlayNode(next);
        return;
    }
    for (StoryBaseNode* next : *addNodes)
        if (next) AddPlayNode(next);
}

void StoryGraph::OnExit() {
    // The list holds Refs, so objects already destroyed elsewhere are skipped.
    for (auto& ref : instantiateObjects)
        if (engine::SceneObject* o = ref.Get()) engine::DestroyImmediate(o);
}

void StoryGraph::PlayVideo(const VideoData& info) {
    if (StoryGameMgr::instance) StoryGameMgr::instance->PlayVideo(info);
}

engine::SceneObject* StoryGraph::LoadUIPrefab(const engine::TemplateRef& prefab) {
    engine::Log::Error("LoadUIPrefab:" + prefab.path);
    if (!StoryGameMgr::instance) return nullptr;
    engine::SceneObject* made = StoryGameMgr::instance->LoadUIPrefab(prefab);
    // Recording the object makes the graph responsible for destroying it in OnExit; a failed load
    // records nothing.
    if (made) instantiateObjects.emplace_back(made);
    return made;
}

engine::SceneObject* StoryGraph::LoadTimelinePrefab(const engine::TemplateRef& prefab) {
    if (!StoryGameMgr::instance) return nullptr;
    engine::SceneObject* made = StoryGameMgr::instance->LoadTimelinePrefab(prefab);
    if (made) instantiateObjects.emplace_back(made);
    return made;
}

engine::SceneObject* StoryGraph::LoadGamePrefab(const engine::TemplateRef& prefab) {
    if (!StoryGameMgr::instance) return nullptr;
    engine::SceneObject* made = StoryGameMgr::instance->LoadGamePrefab(prefab);
    if (made) instantiateObjects.emplace_back(made);
    return made;
}

}  // namespace game
