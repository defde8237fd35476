/*
 * Turns pointer events into button clicks and slider values. A press or drag on a slider goes
 * through SetFromScreen to SetValue, which notifies only if the clamped value differs from the
 * stored one.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

float Slider::Clamp(float v) const {
    // std::clamp needs ordered bounds, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == m_value) return;
    m_value = v;
    onValueChanged.Invoke(m_value);
}

void Slider::SetValueWithoutNotify(float v) {
    m_value = Clamp(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return (m_value - minValue) / (maxValue - minValue);
}

void Slider::SetFromScreen(Vec2 screen) {
    if (!interactable) return;
    const auto* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    if (r.width <= 0) return;
    // With a rectangle at x 100 and width 200, a pointer at 150 gives 0.25; on a 0..10 range that
    // is 2.5, or 3 with wholeNumbers.
    const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    SetFromScreen(e.position);
}

}  // namespace engine
