/*
 * Keeps CenterPos and the object's local position in step through CityFootprint, with the y of
 * CenterPos stored as the object's z. SetCenterPos and OnCenterPosChanged push the snapped centre
 * to the object; SavePosData goes the other way and reads the centre from it.
 */
#include "game/city/BuildingPosSetter.h"

#include "engine/scene/SceneObject.h"
#include "game/city/CityFootprint.h"

namespace game {

void BuildingPosSetter::SetCenterPos(engine::Vec2 pos) {
    CenterPos = pos;
    sceneObject().SetLocalPosition({pos.x, 0, pos.y});
    OnCenterPosChanged();
}

void BuildingPosSetter::OnCenterPosChanged() {
    CenterPos = CityFootprint::Snap(CenterPos, xSize, ySize);
    sceneObject().SetLocalPosition({CenterPos.x, 0, CenterPos.y});
}

void BuildingPosSetter::SavePosData() {
    CenterPos = CityFootprint::SavedPos(sceneObject().localPosition());
}

bool BuildingPosSetter::CheckIsOverlap(const BuildingPosSetter& other) const {
    return CityFootprint::Overlap(CenterPos, xSize, ySize, other.CenterPos, other.xSize,
                                  other.ySize);
}

}  // namespace game
