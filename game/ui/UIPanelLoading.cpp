/*
 * Shows loading progress by subscribing to a child slider in Start and rebuilding the label on
 * each value change, with Percent doing the number formatting.
 */
#include "game/ui/UIPanelLoading.h"

#include <cstdlib>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

std::string UIPanelLoading::Percent(float value) {
    // In float, as the slider gives it: 0.0105 reads 1.05, not 1.04.
    const long long hundredths = static_cast<long long>(value * 10000.0f);
    const long long whole = hundredths / 100, frac = std::llabs(hundredths % 100);
    // Integer division loses the sign when whole is 0: -50 hundredths would print as 0.5 without
    // the added minus.
    std::string out = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (frac == 0) return out;
    if (frac % 10 == 0) return out + "." + std::to_string(frac / 10);
    // A one-digit remainder needs its zero: 105 hundredths give 1 and 5, hence 1.05.
    return out + (frac < 10 ? ".0" : ".") + std::to_string(frac);
}

void UIPanelLoading::OnvalueChanged(float value) {
    if (engine::Text* label = text.Get()) label->text = "Loading: " + Percent(value) + "%";
}

void UIPanelLoading::Start() {
    if (auto* slider = sceneObject().GetComponentInChildren<engine::Slider>(true))
        slider->onValueChanged.AddListener([self = engine::Ref<UIPanelLoading>(this)](float v) {
            if (UIPanelLoading* p = self.Get()) p->OnvalueChanged(v);
        });
}

}  // namespace game
