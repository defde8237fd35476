#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace game {

/// A plain button that runs grid events at cell (0, 0).
class UIBtnEvent : public engine::Component {
public:
    std::vector<int> clickEvents;
    void OnClickBuild();

protected:
    void Start() override;
};

}  // namespace game
