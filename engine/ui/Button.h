#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// A button: a click on it (or on an element under it) runs `onClick` while
/// `interactable`. It needs a Graphic on itself or a child to be found by touches.
class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    UIEvent<> onClick;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void OnPointerClick(PointerEventData& e) override;
};

/// A horizontal slider from `minValue` to `maxValue`; a press or drag on it sets the
/// value from the pointer's place across its rectangle. Every change runs
/// `onValueChanged` with the new value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    UIEvent<float> onValueChanged;

    float value() const { return m_value; }
    /// Clamped (and rounded with `wholeNumbers`); runs `onValueChanged` when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 across the range.
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void SetFromScreen(Vec2 screen);
    float m_value = 0;
};

}  // namespace engine
