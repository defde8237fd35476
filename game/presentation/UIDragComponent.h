#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// A guide element that passes presses and drags through and completes (`CompleteAction`,
/// then the release passed on) only when the release lies over `EndPoint`.
class UIDragComponent : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    engine::Ref<engine::SceneObject> EndPoint;
    std::function<void()> CompleteAction;
    engine::Ref<engine::SceneObject> root;

    void SetCallBack(std::function<void()> cb) { CompleteAction = std::move(cb); }
    void SetRoot(engine::SceneObject* node) { root = node; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace game
