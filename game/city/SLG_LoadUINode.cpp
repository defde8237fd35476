/*
 * Shows a panel over a building, keeps it there on each tick, and removes it when the time is up.
 * TryStart sets isPlayingAni, without which Tick does nothing.
 */
#include "game/city/SLG_LoadUINode.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/city/CityUI.h"
#include "game/city/SceneEventListener2.h"
#include "game/story/StoryGraph.h"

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
    isPlayingAni = true;
    Place();
    return true;
}

// The panel stands over the building's anchor while it shows.
void SLG_LoadUINode::Place() {
    engine::SceneObject* panel = instantObject.Get();
    const engine::SceneObject* anchor = followTrans.Get();
    if (panel && anchor) CityUI::Follow(*panel, *anchor);
}

void SLG_LoadUINode::Tick(float time) {
    if (!isPlayingAni) return;
    Place();
    alreadyPlayTime += time;
    // With a Duration of 2 and ticks of 0.5 the fourth tick ends it; a Duration of 0 ends on the
    // first.
    if (Duration > alreadyPlayTime) return;
    // Cleared before OnFinish, so later ticks can't finish the node twice.
    isPlayingAni = false;
    if (engine::SceneObject* o = instantObject.Get()) engine::Destroy(o);
    OnFinish();
}

}  // namespace game
