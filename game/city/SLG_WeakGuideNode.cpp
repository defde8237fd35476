/*
 * Ties a guide panel's bar to the anchor of the target building; both buttons finish the node.
 */
#include "game/city/SLG_WeakGuideNode.h"

#include "engine/scene/SceneObject.h"
#include "game/city/SceneEventListener2.h"
#include "game/story/StoryGraph.h"
#include "game/ui/CommonBuildingUI.h"

namespace game {

void SLG_WeakGuideNode::ResetRunTime() {
    instantObject.Reset();
    uiSetter.Reset();
}

bool SLG_WeakGuideNode::TryStart() {
    engine::SceneObject* target = Target(TargetId);
    // Checked before the graph, so a missing building gives false and no panel is loaded.
    if (!target) return false;
    if (!curGraph) return true;
    instantObject = curGraph->LoadUIPrefab(GuidePrefab);
    engine::SceneObject* panel = instantObject.Get();
    auto* bar = panel ? panel->GetComponentInChildren<CommonBuildingUI>(true) : nullptr;
    // Null when the panel did not load or has no bar.
    uiSetter = bar;
    if (bar)
        bar->SetBtnInfo(
            ListenerOf(target)->OperationUIRoot.Get(), [this] { OnFinish(); },
            [this] { OnFinish(); });
    return true;
}

}  // namespace game
