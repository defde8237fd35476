#pragma once

#include "engine/scene/Component.h"

namespace game {

/// A pointing-hand hint: it goes at the first press of the primary pointer anywhere.
class Hand : public engine::Component {
protected:
    void Update() override;
};

}  // namespace game
