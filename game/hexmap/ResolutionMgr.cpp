#include "game/hexmap/ResolutionMgr.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/hexmap/CameraMgr.h"

namespace game {
namespace {

engine::Vec2 ScreenPixels() {
    const engine::Int2 s = engine::Input::screenSize();
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

}  // namespace

void ResolutionMgr::Init() {
    ScreenSize = ScreenPixels();
    // The canvas root's rectangle; without a canvas on "UIRoot" the screen at scale 1.
    UISize = ScreenSize;
    m_canvas = nullptr;
    if (engine::SceneObject* root = engine::SceneManager::Find("UIRoot"))
        if (auto* canvas = root->GetComponent<engine::Canvas>()) {
            m_canvas = canvas;
            UISize = canvas->size();
        }
}

engine::Vec2 ResolutionMgr::CurrentUISize() const {
    const engine::Canvas* canvas = m_canvas.Get();
    return canvas ? canvas->size() : UISize;
}

engine::Ray ResolutionMgr::GetTouchScreenRay(engine::Vec2 screenPos) const {
    if (const engine::Camera* cam = CameraMgr::GetInstance().mainCam.Get())
        return cam->ScreenPointToRay(screenPos);
    // No camera (CameraMgr said so at start-up): straight down onto the origin.
    return engine::Ray({0, 1, 0}, {0, -1, 0});
}

engine::Vec3 ResolutionMgr::ScreenPos2PlanePos(engine::Vec2 screenPos) const {
    const engine::Ray ray = GetTouchScreenRay(screenPos);
    // A ray that runs along the ground never meets it: its own foot point stands in.
    if (std::fabs(ray.direction.y) < 1e-6f) return {ray.origin.x, 0, ray.origin.z};
    return ray.origin - ray.direction * (ray.origin.y / ray.direction.y);
}

engine::Vec3 ResolutionMgr::GetUIPosByWorldPos(engine::Vec3 worldPos) const {
    const engine::Camera* cam = CameraMgr::GetInstance().mainCam.Get();
    const engine::Vec2 screen = ScreenPixels();
    if (!cam || screen.x <= 0 || screen.y <= 0) return {};
    const engine::Vec3 s = cam->WorldToScreenPoint(worldPos);
    const engine::Vec2 ui = CurrentUISize();
    return {s.x / screen.x * ui.x - ui.x / 2, s.y / screen.y * ui.y - ui.y / 2, 0};
}

int ResolutionMgr::GetLayerNum(int layer) {
    // The shift count wraps like the game's: layer 32 is layer 0, -1 is 31.
    return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
}

void ResolutionMgr::SetLayer(engine::SceneObject* go, int layer, bool recursion) {
    if (!go) return;
    if (!recursion) {
        go->SetLayer(layer);
        return;
    }
    go->Walk([layer](engine::SceneObject& o) { o.SetLayer(layer); });
}

}  // namespace game
