#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// How a button answers the finger. Enabled, it shrinks to `PressScale` while pressed.
/// Disabled (its `Button` takes no clicks, or its own `Image` no touches, as a bar's 确定
/// where the building cannot stand) it does not move, every graphic of the element and its
/// children is multiplied by `Tint` (their own colours come back with it), and a tap plays
/// `RefuseSound` (an audio path; empty plays none) and, with `ShakeOnRefuse`, shakes it. A
/// button whose own image stops taking touches needs a child image that still does (a
/// transparent "Catcher") for such a tap to reach it.
class UIButtonLook : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
public:
    engine::Color Tint{0.5f, 0.5f, 0.5f, 1};
    float PressScale = 0.92f;
    std::string RefuseSound;
    bool ShakeOnRefuse = false;

    bool disabled() const { return m_disabled; }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Update() override;

private:
    bool Off() const;

    std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> m_own;
    bool m_disabled = false;
    bool m_pressed = false;
    engine::Vec3 m_scale{1, 1, 1};  // the scale before the press
};

}  // namespace game
