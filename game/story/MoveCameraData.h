#pragma once

#include "engine/core/Math.h"

namespace game {

/// Where a camera-move node centres the camera, and how long the move takes.
struct MoveCameraData {
    engine::Int2 POS;
    int durationMS = 0;
};

}  // namespace game
