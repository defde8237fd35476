#pragma once

#include "engine/scene/Component.h"

namespace game {

/// An animated model of the scene that plays states when animator grid events arrive.
/// It registers itself with the hex game starter when it starts.
class HexEventListener : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
