/*
 * Lets a guide step accept a single drag, from the Start cell to the End cell, by passing chosen
 * pointer events on to the normal input handler. A press picks up the building, drags are passed
 * on while it is held, and a release either finishes the step or resets the drag.
 */
#include "game/buildings/GuideMergeBuilding.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/InputMgr.h"
#include "game/hexmap/ResolutionMgr.h"

namespace game {

void GuideMergeBuilding::OnPointerDown(engine::PointerEventData& e) {
    const engine::Int2 cell = Hex_MapMgr::GetGridPosByPlanePos(
        ResolutionMgr::GetInstance().ScreenPos2PlanePos(e.position));
    if (cell != Start) return;
    if (InputMgr* input = InputMgr::GetInsatnce()) input->OnPointerDown(e);
    building = BuildMgr::GetInstance().BuildingDragging.Get();
}

void GuideMergeBuilding::OnDrag(engine::PointerEventData& e) {
    if (!building) return;
    if (InputMgr* input = InputMgr::GetInsatnce()) input->OnDrag(e);
}

void GuideMergeBuilding::OnPointerUp(engine::PointerEventData& e) {
    BuildingBase* b = building.Get();
    if (!b) return;
    building = nullptr;
    if (b->GridPos == End) {
        if (InputMgr* input = InputMgr::GetInsatnce()) input->OnPointerUp(e);
        engine::Destroy(&sceneObject());
        return;
    }
    // The guide object stays, so the player can try again.
    BuildMgr::GetInstance().ResetBuildingDragging();
}

}  // namespace game
