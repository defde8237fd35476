/*
 * Waits for a drop of the first building on the second, then counts down and swaps the second for
 * the merged one. A miss leaves the callback in place, so the player can try again.
 */
#include "game/city/SLG_CombineNode.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/city/CityBuildingSwap.h"
#include "game/city/SceneEventListener2.h"

namespace game {

void SLG_CombineNode::ResetRunTime() {
    isPlayingAni = false;
    AnimationTime = 0;
    Building1.Reset();
    Building2.Reset();
    BuildingListener1.Reset();
}

bool SLG_CombineNode::TryStart() {
    engine::SceneObject* b1 = Target(TargetId1);
    // Looked up only when the first was found, so TargetId1 is the id reported when both are
    // missing.
    engine::SceneObject* b2 = b1 ? Target(TargetId2) : nullptr;
    if (!b1 || !b2) return false;
    Building1 = b1;
    Building2 = b2;
    SceneEventListener2* l = ListenerOf(b1);
    BuildingListener1 = l;
    l->PointerUpCallBack = [this](SceneEventListener2* dragged) { OnDrop(dragged); };
    l->curOperation = OperationType::合成;
    return true;
}

void SLG_CombineNode::OnDrop(SceneEventListener2* dragged) {
    if (isPlayingAni || !dragged) return;
    SceneEventListener2* target = ListenerOf(Building2.Get());
    if (!target || !dragged->CheckIsOverlap(*target)) {
        dragged->ResetToOriginalPosition();
        return;  // missed: wait for the next drop
    }
    // It leaves the registry with the cells it was registered on, not the target's under
    // it (SLG_GameMgr frees what it marked).
    dragged->PointerUpCallBack = nullptr;
    // The dragged building goes at once, while the target stays to play the animation.
    engine::Destroy(&dragged->sceneObject());
    if (engine::Animator* a = target->animator.Get()) a->Play(CombineAnimation);
    isPlayingAni = true;
    AnimationTime = AnimationDuration;
}

void SLG_CombineNode::Tick(float time) {
    if (!isPlayingAni) return;
    AnimationTime -= time;
    if (AnimationTime > 0) return;
    isPlayingAni = false;
    // If the target has vanished meanwhile, no replacement is made, but the node still finishes
    // and the guide goes on.
    if (engine::SceneObject* b2 = Building2.Get()) {
        // Replace works from the old building, so it has to come before the Destroy.
        CityBuildingSwap::Replace(*b2, CombineNewPrefab, &NewBuildId);
        engine::Destroy(b2);
    }
    OnFinish();
}

}  // namespace game
