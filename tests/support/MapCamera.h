#pragma once

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace testing_support {

/// The main camera of a hex-game test scene: orthographic, slanted down at 50°, turned by
/// `yaw`, 20 above the ground, on a 1280 × 720 screen.
inline engine::Camera* MakeMapCamera(float yaw = 0, float size = 10) {
    engine::Input::SetScreenSize({1280, 720});
    auto* o = engine::SceneObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->SetLocalEulerAngles({50, yaw, 0});
    o->SetPosition({0, 20, -16.782f});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = size;
    return cam;
}

}  // namespace testing_support
