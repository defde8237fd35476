#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

/// The loading progress text: "Loading: 12.34%" from a slider of 0 to 1.
class UIPanelLoading : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void OnvalueChanged(float value);
    /// value × 100 cut to two decimals, shortest form ("12.34", "50", "12.3").
    static std::string Percent(float value);

protected:
    void Start() override;
};

}  // namespace game
