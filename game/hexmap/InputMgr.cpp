/*
 * Shares presses, drags and releases on the screen behind the UI between two registered consumers,
 * the camera and cell taps. An unconsumed press records its cell in SelectGridIndex, and a drag
 * clears isPressing. A release posts a ClickEvent only if that flag is still set and the cell
 * under it is the recorded one. The preview is asked before the buildings, and a consumer that
 * returns true ends the handling there.
 */
#include "game/hexmap/InputMgr.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/ui/TouchSurface.h"
#include "game/frame/GameMsgMgr.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "game/presentation/SLG_Layers.h"
#include "game/presentation/TouchConsumer.h"

namespace game {
namespace {

constexpr float kRayLength = 100;
constexpr size_t kRayHits = 10;

struct Consumers {
    // Plain pointers, not owned: a consumer must be taken away before it is destroyed.
    TouchConsumer* preview = nullptr;
    TouchConsumer* building = nullptr;
};

Consumers& C() {
    return engine::EngineContext::Part<Consumers>(engine::ResetStage::Game,
                                                  engine::PartLife::UntilReset);
}

engine::Int2 CellUnder(engine::Vec2 screen) {
    return Hex_MapMgr::GetGridPosByPlanePos(
        ResolutionMgr::GetInstance().ScreenPos2PlanePos(screen));
}

}  // namespace

void InputMgr::SetPreviewConsumer(TouchConsumer* consumer) {
    C().preview = consumer;
}

void InputMgr::SetBuildingConsumer(TouchConsumer* consumer) {
    C().building = consumer;
}

void InputMgr::Awake() {
    // The whole screen behind the UI is this component's to handle.
    if (!GetComponent<engine::TouchSurface>()) sceneObject().AddComponent<engine::TouchSurface>();
}

void InputMgr::OnEnable() {
    instance = this;
    SelectGridIndex = SignPos;
    allRayHits.assign(kRayHits, engine::RaycastHit{});
}

// The cast writes into existing elements, so the buffer needs its size beforehand, and it
// overwrites the hits of the cast before.
int InputMgr::CastInto(const engine::Ray& ray, int layer) {
    if (allRayHits.size() < kRayHits) allRayHits.resize(kRayHits);
    return engine::Physics::RaycastNonAlloc(
        ray, allRayHits, kRayLength, static_cast<uint32_t>(ResolutionMgr::GetLayerNum(layer)));
}

TouchConsumer::RayHits InputMgr::LayerHits() const {
    // A negative count becomes an empty span, and one above the buffer size is cut to it.
    const size_t count =
        std::min(static_cast<size_t>(std::max(hitBuildCount, 0)), allRayHits.size());
    return {allRayHits.data(), count};
}

void InputMgr::OnPointerDown(engine::PointerEventData& e) {
    isPressing = true;
    const engine::Ray ray = ResolutionMgr::GetInstance().GetTouchScreenRay(e.position);
    hitBuildCount = CastInto(ray, SLG_PreBuilding);
    if (C().preview && C().preview->HandleClickDownEvent(e, LayerHits())) return;
    // This cast replaces the preview layer's hits, so it must wait until the preview has declined.
    hitBuildCount = CastInto(ray, SLG_Building);
    if (C().building && C().building->HandleClickDownEvent(e, LayerHits())) return;
    SelectGridIndex = CellUnder(e.position);
}

void InputMgr::OnDrag(engine::PointerEventData& e) {
    isPressing = false;  // a drag ends any tap
    if (C().preview && C().preview->HandleDragEvent(e)) return;
    if (C().building && C().building->HandleDragEvent(e)) return;
    CameraMgr::GetInstance().OnDragCamera(e.delta);
}

void InputMgr::OnPointerUp(engine::PointerEventData& e) {
    if (C().preview && C().preview->ReleaseSelected()) return;
    if (C().building && C().building->HandleClickUpEvent(e)) return;
    const engine::Int2 cell = CellUnder(e.position);
    // A press on (2, 3) released there without a drag posts that cell; released on (3, 3) it posts
    // nothing. SignPos stands for no recorded cell.
    if (isPressing && cell == SelectGridIndex && SelectGridIndex != SignPos)
        GameMsgMgr::GetInstance().DispatchEvent<GameEvent::ClickEvent>(cell);
    isPressing = false;
    hitBuildCount = 0;
    SelectGridIndex = SignPos;
}

}  // namespace game
