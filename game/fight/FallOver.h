#pragma once

#include "engine/scene/Component.h"

namespace game {

/// Tips `target` (its own object when unset) over onto its side over `seconds`: what a
/// soldier's death animation calls ("Fall") so the fallen lie on the field.
class FallOver : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    float seconds = 0.6f;

    void Fall();
};

}  // namespace game
