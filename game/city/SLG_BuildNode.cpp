/*
 * Creates the building on entry, then leaves the node open until one of the two build bar
 * callbacks runs. Both end in SelectExit, which takes the place of OnFinish because only the nodes
 * behind one port may start.
 */
#include "game/city/SLG_BuildNode.h"

#include <vector>

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryGraph.h"

namespace game {

void SLG_BuildNode::ResetRunTime() {
    InstantObj.Reset();
    eventlistener.Reset();
}

bool SLG_BuildNode::TryStart() {
    SLG_Ground* ground = SLG_Ground::instance.Get();
    engine::SceneObject* copy = engine::Templates::Instantiate(
        BuildPrefab.path, ground ? ground->BuildingRoot.Get() : nullptr);
    auto* listener = copy ? copy->GetComponent<SceneEventListener2>() : nullptr;
    if (!listener) {
        if (copy) {
            engine::Log::Error("城市建造节点 " + ToString() +
                               " 的建筑没有SceneEventListener2: " + BuildPrefab.path);
            engine::DestroyImmediate(copy);
        }
        // True stops CityGuideNode from retrying, which would create another copy on each update.
        return true;  // nothing to place: the node stays as it is
    }
    InstantObj = copy;
    eventlistener = listener;
    listener->BuildingId = BuildingId;
    listener->SetCenterPos(BuildPos);
    listener->curOperation = OperationType::建造;
    listener->LoadBuildUI([this] { OnConfirm(); }, [this] { OnCancel(); });
    SLG_GameMgr& mgr = SLG_GameMgr::GetInstance();
    mgr.StartShowGrid();
    mgr.SetBuildInfo(*listener);
    return true;
}

void SLG_BuildNode::OnConfirm() {
    SceneEventListener2* listener = eventlistener.Get();
    engine::SceneObject* obj = InstantObj.Get();
    if (listener && obj) {
        const engine::Vec3 p = obj->position();
        // The object may have been dragged since BuildPos was applied, so the centre is taken from
        // where it stands now, world z serving as the grid's y.
        listener->SetCenterPos({p.x, p.z});
        listener->curOperation = OperationType::无;
        SLG_GameMgr::GetInstance().RegisterObject(listener->BuildingId, obj);
    }
    SelectExit("BuildSuccess");
}

void SLG_BuildNode::OnCancel() {
    if (engine::SceneObject* obj = InstantObj.Get()) engine::Destroy(obj);
    SelectExit("BuildFail");
}

void SLG_BuildNode::SelectExit(const std::string& port) {
    // Both answers come through here, so the grid display begun in TryStart is ended either way.
    SLG_GameMgr::GetInstance().StopShowGrid();
    StopListening();
    std::vector<StoryBaseNode*> next;
    if (const engine::NodePort* out = GetOutputPort(port))
        for (const engine::NodePort* to : out->connections)
            if (auto* n = dynamic_cast<StoryBaseNode*>(to->node)) next.push_back(n);
    // Passing the list restricts the start to the chosen port's nodes; an unconnected port gives
    // an empty list.
    if (curGraph) curGraph->OnNodePlayFinish(this, &next);
    curStatus = NodeStatus::Exit;
    if (port != "BuildSuccess") return;
    // Copied, since a handler reached by the dispatch could change this node while the loop runs.
    const std::vector<std::string> events = SendEvents;
    for (const std::string& eventId : events)
        GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Global_Event>(eventId);
}

}  // namespace game
