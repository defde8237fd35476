#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class BuildingBase;

/// The merge tutorial's overlay: only a drag that starts on `Start` reaches the map, and
/// only a release on `End` ends it there (the overlay then goes); any other release puts
/// the building back.
class GuideMergeBuilding : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler,
                           public engine::IPointerUpHandler {
public:
    engine::Int2 Start;
    engine::Int2 End;
    engine::Ref<BuildingBase> building;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace game
