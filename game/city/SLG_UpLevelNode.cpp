/*
 * Arms a building for its upgrade, waits for the player's confirmation, then counts down the
 * animation and swaps the building.
 */
#include "game/city/SLG_UpLevelNode.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/city/CityBuildingSwap.h"
#include "game/city/SceneEventListener2.h"

namespace game {

void SLG_UpLevelNode::ResetRunTime() {
    isPlayingAni = false;
    oldObject.Reset();
    eventListener.Reset();
    AnimationTime = 0;
}

bool SLG_UpLevelNode::TryStart() {
    engine::SceneObject* target = Target(TargetId);
    if (!target) return false;
    oldObject = target;
    SceneEventListener2* l = ListenerOf(target);
    eventListener = l;
    // Under 升级 the listener's OnClick opens the upgrade panel and hands it ClickCallBack, so OnTap
    // runs on the confirmation, not on the first click.
    l->curOperation = OperationType::升级;
    l->ClickCallBack = [this] { OnTap(); };
    return true;
}

void SLG_UpLevelNode::OnTap() {
    isPlayingAni = true;
    if (SceneEventListener2* l = eventListener.Get())
        if (engine::Animator* a = l->animator.Get()) a->Play(UpLevelAnimation);
    AnimationTime = AnimationDuration;
}

void SLG_UpLevelNode::Tick(float time) {
    if (!isPlayingAni) return;
    AnimationTime -= time;
    // From 1.0 with ticks of 0.4 the third tick ends it.
    if (AnimationTime > 0) return;
    isPlayingAni = false;
    if (engine::SceneObject* old = oldObject.Get()) {
        // Replace reads the old building, so it is destroyed only afterwards.
        CityBuildingSwap::Replace(*old, TargetNewPrefab, nullptr);
        engine::Destroy(old);
    }
    OnFinish();
}

}  // namespace game
