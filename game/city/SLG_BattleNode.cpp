/*
 * Arms a building for battle and waits for its tap callback. OnTap starts the animation and a
 * countdown, which Tick runs down before finishing the node.
 */
#include "game/city/SLG_BattleNode.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SceneEventListener2.h"

namespace game {

void SLG_BattleNode::ResetRunTime() {
    isPlayingAni = false;
    AnimationTime = 0;
    oldObject.Reset();
    eventListener.Reset();
}

bool SLG_BattleNode::TryStart() {
    engine::SceneObject* target = Target(TargetId);
    if (!target) return false;
    oldObject = target;
    // Not null here: Target only returns objects that have this component.
    SceneEventListener2* l = ListenerOf(target);
    eventListener = l;
    l->curOperation = OperationType::战斗;
    l->ClickCallBack = [this] { OnTap(); };
    return true;
}

void SLG_BattleNode::OnTap() {
    isPlayingAni = true;
    if (SceneEventListener2* l = eventListener.Get()) {
        if (engine::Animator* a = l->animator.Get()) a->Play(BattleAnimation);
        l->curOperation = OperationType::无;
    }
    AnimationTime = AnimationDuration;
}

void SLG_BattleNode::Tick(float time) {
    if (!isPlayingAni) return;
    AnimationTime -= time;
    // A duration of 1 with ticks of 0.5 finishes on the second; a duration of 0 finishes on the
    // first.
    if (AnimationTime > 0) return;
    isPlayingAni = false;
    OnFinish();
}

}  // namespace game
