#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// A building of the square-cell city layer as touch input sees it: the city's touch
/// surface hands it presses, drags, releases and clicks. The city layer fills in what a
/// building does with them.
class SceneEventListener2 : public engine::Component {
public:
    virtual void OnPointerDown(engine::PointerEventData&) {}
    virtual void OnDrag(engine::PointerEventData&) {}
    virtual void OnPointerUp(engine::PointerEventData&) {}
    virtual void OnClick() {}
};

}  // namespace game
