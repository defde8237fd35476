/*
 * Loads a guide panel and ties its bar to a registered building; both buttons finish the node.
 */
#include "game/city/SLG_GuideNode.h"

#include "engine/scene/SceneObject.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SceneEventListener2.h"
#include "game/story/StoryGraph.h"
#include "game/ui/CommonBuildingUI.h"

namespace game {

bool SLG_GuideNode::TryStart() {
    if (!curGraph) return true;
    instantObject = curGraph->LoadUIPrefab(GuidePrefab);
    engine::SceneObject* panel = instantObject.Get();
    auto* bar = panel ? panel->GetComponentInChildren<CommonBuildingUI>(true) : nullptr;
    if (!bar) return true;
    // Stays null when no building matches; the bar still gets its callbacks, so the node can be
    // finished all the same.
    engine::SceneObject* anchor = nullptr;
    if (auto* l = ListenerOf(SLG_GameMgr::GetInstance().GetObjectById(TargetId, ObjectName)))
        anchor = l->OperationUIRoot.Get();
    bar->SetBtnInfo(
        anchor, [this] { OnFinish(); }, [this] { OnFinish(); });
    return true;
}

}  // namespace game
