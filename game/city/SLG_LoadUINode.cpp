#include "game/city/SLG_LoadUINode.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SceneEventListener2.h"
#include "game/story/StoryGraph.h"
#include "game/ui/UIFollow.h"

namespace game {

void SLG_LoadUINode::ResetRunTime() {
    alreadyPlayTime = 0;
    isPlayingAni = false;
    followTrans.Reset();
    instantObject.Reset();
}

bool SLG_LoadUINode::TryStart() {
    engine::SceneObject* target = Target(TargetId);
    if (!target) return false;
    followTrans = ListenerOf(target)->OperationUIRoot.Get();
    if (curGraph) instantObject = curGraph->LoadUIPrefab(UIPrefab);
    // A panel that follows something follows the building unless it names its own target.
    if (engine::SceneObject* panel = instantObject.Get())
        if (auto* follow = panel->GetComponentInChildren<UIFollow>(true))
            if (!follow->TargetFollow) follow->TargetFollow = followTrans;
    isPlayingAni = true;
    return true;
}

void SLG_LoadUINode::Tick(float time) {
    if (!isPlayingAni) return;
    alreadyPlayTime += time;
    if (Duration > alreadyPlayTime) return;
    isPlayingAni = false;
    if (engine::SceneObject* o = instantObject.Get()) engine::Destroy(o);
    OnFinish();
}

}  // namespace game
