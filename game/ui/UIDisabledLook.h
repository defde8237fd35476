#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

/// The disabled look of a button: while its `Button` takes no clicks, or its own `Image`
/// takes no touches (a bar's 确定 where the building cannot stand), every graphic of the
/// element and its children is multiplied by `Tint`; their own colours come back with it.
class UIDisabledLook : public engine::Component {
public:
    engine::Color Tint{0.5f, 0.5f, 0.5f, 1};

    bool disabled() const { return m_disabled; }

protected:
    void Update() override;

private:
    bool Off() const;

    std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> m_own;
    bool m_disabled = false;
};

}  // namespace game
