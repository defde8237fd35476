#pragma once

#include "engine/app/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEvents.h"

namespace testing_support {

/// One pointer step, 'p' press, 'd' drag (move), 'r' release, in a frame of its own.
inline void PointerStep(char action, engine::Vec2 p) {
    if (action == 'p') engine::PointerEvents::Press(p);
    if (action == 'd') engine::PointerEvents::Move(p);
    if (action == 'r') engine::PointerEvents::Release(p);
    engine::FrameLoop::RunFrame(1.0f / 60);
}

/// Where a world point shows on the screen.
inline engine::Vec2 ScreenPoint(const engine::Camera& cam, engine::Vec3 world) {
    const engine::Vec3 s = cam.WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace testing_support
