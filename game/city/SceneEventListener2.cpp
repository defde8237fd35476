/*
 * Ties a building to the grid, to dragging and to its operation panels. Start snaps it and
 * registers it, and OnDestroy takes it out of the registry. Pointer events move it when CanDrag
 * allows, while a click opens the panel that fits curOperation. All moves go through SetCenterPos,
 * which keeps CenterPos and the object's local position equal.
 */
#include "game/city/SceneEventListener2.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/city/CityUI.h"
#include "game/city/GlobalTouchEvent.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SLG_Ground.h"
#include "game/frame/GameMsgMgr.h"
#include "game/services/Util.h"
#include "game/ui/CommonBuildingUI.h"

namespace game {

void SceneEventListener2::Awake() {
    if (auto* c = GetComponent<engine::Collider>()) c->isTrigger = true;
}

void SceneEventListener2::Start() {
    // Snapped before RegisterObject reads the footprint to mark cells.
    if (!is2D) OnCenterPosChanged();
    // A building still being placed is left out, so it takes no cells and can't block its own
    // spot.
    if (curOperation != OperationType::建造)
        SLG_GameMgr::GetInstance().RegisterObject(BuildingId, &sceneObject());
    sceneObject().tag = "SceneClickObject";
    animator = GetComponent<engine::Animator>();
    if (!animator) animator = sceneObject().GetComponentInChildren<engine::Animator>(true);
    if (!OperationUIRoot) OperationUIRoot = Util::GetTrans(&sceneObject(), "OperationUIRoot");
    if (!OperationUIRoot)
        engine::Log::Error("建筑物上的OperationUIRoot不存在，请检查 建筑物id:" +
                           std::to_string(BuildingId));
}

void SceneEventListener2::OnDestroy() {
    SLG_GameMgr::GetInstance().UnRegisterObject(BuildingId, &sceneObject());
}

// The raw position is overwritten at once by the snapped one; height is always set to 0.
void SceneEventListener2::SetCenterPos(engine::Vec2 pos) {
    CenterPos = pos;
    sceneObject().SetLocalPosition({pos.x, 0, pos.y});
    OnCenterPosChanged();
}

void SceneEventListener2::OnCenterPosChanged() {
    CenterPos = CityFootprint::Snap(CenterPos, xSize, ySize);
    sceneObject().SetLocalPosition({CenterPos.x, 0, CenterPos.y});
}

void SceneEventListener2::SavePosData() {
    CenterPos = CityFootprint::SavedPos(sceneObject().localPosition());
}

bool SceneEventListener2::CheckIsOverlap(const SceneEventListener2& other) const {
    return CityFootprint::Overlap(CenterPos, xSize, ySize, other.CenterPos, other.xSize,
                                  other.ySize);
}

// Goes back to where the last drag began, as stored by OnPointerDown.
void SceneEventListener2::ResetToOriginalPosition() {
    SetCenterPos(originalPos);
}

bool SceneEventListener2::CanDrag() const {
    return curOperation == OperationType::合成 || curOperation == OperationType::建造 ||
           SLG_GameMgr::GetInstance().isEditorMode;
}

void SceneEventListener2::OnPointerDown(engine::PointerEventData& e) {
    if (!CanDrag()) return;
    originalPos = CenterPos;
    // Keeps the grabbed point under the pointer: a building at x = 5 grabbed at 5.3 has an offset
    // of -0.3, so a pointer at 7.3 puts it at 7, not 7.3.
    dragPosOffset = sceneObject().position() - GlobalTouchEvent::ScreenToPlanePos(e.position);
}

void SceneEventListener2::OnDrag(engine::PointerEventData& e) {
    if (!CanDrag()) return;
    const engine::Vec3 p = GlobalTouchEvent::ScreenToPlanePos(e.position) + dragPosOffset;
    sceneObject().SetPosition(p);
    SetCenterPos({p.x, p.z});
    // Only a building being placed has its confirm button and cell tint updated; others just move.
    if (curOperation != OperationType::建造) return;
    SLG_GameMgr& mgr = SLG_GameMgr::GetInstance();
    if (const engine::SceneObject* ui = BuildOperationUI.Get())
        if (auto* bar = ui->GetComponentInChildren<CommonBuildingUI>(true))
            bar->SetConfirmBtnEnabe(mgr.CheckCanBuild(*this));
    mgr.SetBuildInfo(*this);
}

void SceneEventListener2::OnPointerUp(engine::PointerEventData&) {
    if (!CanDrag()) return;
    const engine::Vec3 p = sceneObject().position();
    SetCenterPos({p.x, p.z});
    if (PointerUpCallBack) {
        auto cb = PointerUpCallBack;  // the callback may replace itself
        cb(this);
    }
}

// Operations other than these three open nothing on a click.
void SceneEventListener2::OnClick() {
    const SLG_Ground* ground = SLG_Ground::instance.Get();
    if (!ground) return;
    const engine::Ref<SceneEventListener2> self(this);
    switch (curOperation) {
        case OperationType::拆除:
            LoadBuildingUI(
                ground->CommonBuildDestoryUI,
                [self] {
                    // The panel may outlive the building, in which case Get gives null and nothing
                    // happens.
                    if (SceneEventListener2* l = self.Get()) l->PlayDestroyEffect();
                },
                nullptr, true);
            break;
        case OperationType::战斗:
            // The callback is copied when the panel opens, so changing ClickCallBack later does
            // not affect a panel already shown.
            LoadBuildingUI(ground->CommonBuildBattleUI, ClickCallBack, nullptr, true);
            break;
        case OperationType::升级:
            LoadBuildingUI(ground->CommonBuildUpLevelUI, ClickCallBack, nullptr, true);
            break;
        default:
            break;
    }
}

// Keeps the panel in BuildOperationUI, where OnDrag looks for the bar whose confirm button it
// switches.
void SceneEventListener2::LoadBuildUI(std::function<void()> OKCb, std::function<void()> FailCb) {
    const SLG_Ground* ground = SLG_Ground::instance.Get();
    BuildOperationUI = LoadBuildingUI(ground ? ground->CommonBuildBuildUI : engine::TemplateRef{},
                                      std::move(OKCb), std::move(FailCb), false);
}

// Returns null, and drops both callbacks, when the template gives no panel. showMask switches only
// an Image on the panel's root object.
engine::SceneObject* SceneEventListener2::LoadBuildingUI(const engine::TemplateRef& prefab,
                                                         std::function<void()> successCb,
                                                         std::function<void()> failCb,
                                                         bool showMask) {
    engine::SceneObject* copy = CityUI::LoadUIPrefab(prefab);
    if (!copy) return nullptr;
    // A building placed this frame has not started yet: find its anchor now.
    if (!OperationUIRoot) OperationUIRoot = Util::GetTrans(&sceneObject(), "OperationUIRoot");
    if (auto* bar = copy->GetComponentInChildren<CommonBuildingUI>(true))
        bar->SetBtnInfo(OperationUIRoot.Get(), std::move(successCb), std::move(failCb));
    if (auto* image = copy->GetComponent<engine::Image>()) image->SetEnabled(showMask);
    return copy;
}

// Sends the event before the building is destroyed; for id 12 its text is "拆除:12".
void SceneEventListener2::PlayDestroyEffect() {
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Global_Event>(std::string("拆除:") +
                                                                     std::to_string(BuildingId));
    engine::Destroy(&sceneObject());
}

}  // namespace game
