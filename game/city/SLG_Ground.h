#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// The city scene's ground: what the city's camera pan reads.
class SLG_Ground : public engine::Component {
public:
    inline static engine::Ref<SLG_Ground> instance;
    bool canDragCamera = false;
    engine::Vec2 ViewLeftBotton;  // camera drag bounds: x, and z as y
    engine::Vec2 ViewRightUp;

protected:
    void Awake() override { instance = this; }
};

}  // namespace game
