#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

/// On a repair button: `Label` shows what the repair of the building it follows spends
/// ("30金币 5净水"), in `PoorColor` while the player owns less than it requires.
class UIFixCost : public engine::Component {
public:
    engine::Ref<engine::Text> Label;
    engine::Color PoorColor{1, 0.35f, 0.3f, 1};

protected:
    void Update() override;

private:
    std::string m_shown;
    bool m_taken = false;
    engine::Color m_own;
};

}  // namespace game
