/*
 * Switches the fight between two camera rigs by giving one priority 100 and the other 0. Start
 * builds the group rig from the free one, and TogglePlatoonFramingMode fills or empties the target
 * group it looks at. Scrolling moves only the dummy object, which is placed at the group when
 * framing ends.
 */
#include "game/fight/CameraManager.h"

#include "engine/scene/SceneObject.h"
#include "game/fight/GameManager.h"
#include "game/fight/UIManager.h"

namespace game {

void CameraManager::Start() {
    // Without a free rig no group rig is made; groupFreeLook may then be null, which the toggle
    // checks for.
    engine::FreeLookRig* free = dummyFreeLook.Get();
    if (!free) return;
    // A copy of the free rig that frames the group instead.
    engine::SceneObject* copy = engine::SceneObject::Create("FreeLook TargetGroup");
    copy->SetPosition(free->sceneObject().position());
    copy->SetRotation(free->sceneObject().rotation());
    copy->SetParent(&sceneObject(), true);
    auto* rig = copy->AddComponent<engine::FreeLookRig>();
    rig->radius = free->radius;
    rig->height = free->height;
    rig->verticalAxis = free->verticalAxis;
    engine::SceneObject* group = targetGroup ? &targetGroup->sceneObject() : nullptr;
    rig->follow = group;
    rig->lookAt = group;
    // The new rig starts at the low priority, so it does not take the view until framing is
    // switched on.
    rig->priority = 0;
    groupFreeLook = rig;
}

void CameraManager::MoveGameplayCamera(engine::Vec2 amount) {
    // The amount's y moves the dummy along world z, so its height stays the same.
    if (engine::SceneObject* d = gameplayDummy.Get())
        d->Translate({amount.x, 0, amount.y}, engine::Space::World);
}

void CameraManager::SetPlatoonFramingMode(bool enable) {
    // Asking for the mode already set changes nothing, so callers can repeat the request.
    if (enable != isFramingPlatoon) TogglePlatoonFramingMode();
}

void CameraManager::TogglePlatoonFramingMode() {
    const bool was = isFramingPlatoon;
    isFramingPlatoon = !was;
    engine::FreeLookRig* free = dummyFreeLook.Get();
    engine::FreeLookRig* group = groupFreeLook.Get();
    engine::TargetGroup* tg = targetGroup.Get();
    if (was) {
        if (tg) tg->targets.clear();
        // The free rig's vertical axis is copied to the group rig on leaving and on entering, so
        // both hold the same value at the switch.
        if (group && free) group->verticalAxis = free->verticalAxis;
        if (group) group->priority = 0;
        if (free) free->priority = 100;
        engine::SceneObject* dummy = gameplayDummy.Get();
        if (dummy && tg) {
            const engine::Vec3 at = tg->sceneObject().localPosition();
            const engine::CinemaBrain* b = brain.Get();
            // In the middle of a blend the dummy goes only part of the way: from x 0 towards a
            // group at x 10 with weight 0.25 it lands at 2.5. Both values are local positions, so
            // the two objects need matching parent spaces.
            dummy->SetLocalPosition(
                b && b->IsBlending()
                    ? engine::Vec3::Lerp(dummy->localPosition(), at, b->blendWeight())
                    : at);
        }
    } else {
        GameManager* gm = GameManager::Instance();
        if (gm && gm->GetSelectionLength() > 0) {
            if (tg) {
                tg->targets.clear();
                for (engine::SceneObject* node : gm->GetSelectionTransforms())
                    tg->targets.push_back({node, 1, 1});
                // Updates the group for its new members before its rig gets the higher priority.
                tg->DoUpdate();
            }
            if (group && free) group->verticalAxis = free->verticalAxis;
            if (free) free->priority = 0;
            if (group) group->priority = 100;
        }
    }
    if (UIManager* ui = UIManager::Instance()) ui->ToggleCameraLockedIcon(isFramingPlatoon);
}

}  // namespace game
