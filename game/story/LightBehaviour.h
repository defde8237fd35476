#pragma once

#include "engine/core/Math.h"

namespace game {

/// The run-time copy of a LightClip.
struct LightBehaviour {
    engine::Color color = engine::Color::White();
    float intensity = 1;
};

}  // namespace game
