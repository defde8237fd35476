#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class SceneEventListener2;

/// The touch surface of the square-cell city layer: presses, drags and releases on a city
/// building go to its SceneEventListener2; drags elsewhere pan the city camera within the
/// city's view rectangle.
class GlobalTouchEvent : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler {
public:
    /// Where the main camera's ray through a screen point meets the ground y = 0.
    static engine::Vec3 ScreenToPlanePos(engine::Vec2 screenPos);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    engine::Ref<engine::SceneObject> DownSelectObject;
    engine::Ref<SceneEventListener2> ObjectListener;

protected:
    void Awake() override;

private:
    void DragCamera(engine::Vec2 delta);
};

}  // namespace game
