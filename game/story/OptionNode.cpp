/*
 * Shows the choice panel and waits for an index on the bus. The index picks an output port, whose
 * connected nodes go to the graph as the successors; finishing then unsubscribes and destroys the
 * panel.
 */
#include "game/story/OptionNode.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryGraph.h"

namespace game {

void OptionNode::Init() {
    StoryBaseNode::Init();
    if (UIPrefab.empty()) engine::Log::Error("选项对应的prefab为空");
}

void OptionNode::OnEnter() {
    curStatus = NodeStatus::Enter;
    GameMsgMgr::GetInstance().AddListener<GameEvent::SELECT_OPTION>(Listener());
    engine::SceneObject* panel = curGraph ? curGraph->LoadUIPrefab(UIPrefab) : nullptr;
    curUIGo = panel;
    if (panel) {
        panel->SetLocalScale({1, 1, 1});
        panel->SetLocalPosition({0, 0, 0});
    }
}

void OptionNode::OnSelectOption(int index) {
    // Index 1 looks up the port "exitList 1".
    const engine::NodePort* port = GetOutputPort("exitList " + std::to_string(index));
    if (!port) {
        // Nothing is finished: the story waits for a choice it knows.
        engine::Log::Error("OptionNode " + name + ": no choice " + std::to_string(index) +
                           " (it has " + std::to_string(exitList.size()) + ")");
        return;
    }
    std::vector<StoryBaseNode*> next;
    for (const engine::NodePort* to : port->connections)
        if (auto* node = dynamic_cast<StoryBaseNode*>(to->node)) next.push_back(node);
    // The chosen nodes are handed over here, because this class's OnFinish does not call the base
    // one.
    if (curGraph) curGraph->OnNodePlayFinish(this, &next);
    OnFinish();
}

void OptionNode::OnFinish() {
    curStatus = NodeStatus::Exit;
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::SELECT_OPTION>(Listener());
    // Null when no panel was made or it is already gone.
    if (engine::SceneObject* panel = curUIGo.Get()) engine::Destroy(panel);
}

}  // namespace game
