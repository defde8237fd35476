#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// Snaps a decorative object of the city to the grid as buildings are snapped.
class BuildingPosSetter : public engine::Component {
public:
    engine::Vec2 CenterPos;
    int xSize = 1;
    int ySize = 1;

    void SetCenterPos(engine::Vec2 pos);
    void OnCenterPosChanged();
    void SavePosData();
    bool CheckIsOverlap(const BuildingPosSetter& other) const;

protected:
    void Awake() override { OnCenterPosChanged(); }
};

}  // namespace game
