/*
 * Routes pointer input in the city. A press casts a ray and remembers the building hit together
 * with its listener; drags then go to that listener, or pan the camera if no building was
 * remembered. The release may add a click and then clears both references, so the next gesture
 * starts afresh.
 */
#include "game/city/GlobalTouchEvent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/ui/TouchSurface.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"

namespace game {
namespace {

constexpr float kRayLength = 200;

// The city object under a screen point, on the "StoryGameObject" layer.
engine::SceneObject* HitCityObject(const engine::Camera& cam, engine::Vec2 p) {
    const int layer = engine::Layers::NameToLayer("StoryGameObject");
    // A negative index must not reach the shift below, where it would be undefined.
    if (layer < 0) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam.ScreenPointToRay(p), hit, kRayLength, 1u << layer))
        return nullptr;
    return hit.object();
}

}  // namespace

void GlobalTouchEvent::Awake() {
    if (!GetComponent<engine::TouchSurface>()) sceneObject().AddComponent<engine::TouchSurface>();
}

engine::Vec3 GlobalTouchEvent::ScreenToPlanePos(engine::Vec2 screenPos) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const engine::Ray ray = cam->ScreenPointToRay(screenPos);
    // A ray parallel to the ground never meets it; the point under its origin is returned, and the
    // division below is avoided.
    if (std::fabs(ray.direction.y) < 1e-6f) return {ray.origin.x, 0, ray.origin.z};
    // From height 10 with direction y -0.5 the factor is 20, and 10 + 20 * -0.5 = 0.
    return ray.origin + ray.direction * std::fabs(ray.origin.y / ray.direction.y);
}

void GlobalTouchEvent::OnPointerDown(engine::PointerEventData& e) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    if (SLG_GameMgr::GetInstance().isEditorMode && e.button == 1) return;
    engine::SceneObject* hit = HitCityObject(*cam, e.position);
    if (!hit) return;
    auto* listener = hit->GetComponent<SceneEventListener2>();
    if (!listener) {
        // Not a city building after all: the press counts as one on open ground.
        engine::Log::Warning("GlobalTouchEvent: " + hit->name() +
                             " is on the StoryGameObject layer without a SceneEventListener2");
        return;
    }
    // Set as a pair, and only once a listener is found; OnDrag relies on an empty DownSelectObject
    // to mean open ground.
    DownSelectObject = hit;
    ObjectListener = listener;
    listener->OnPointerDown(e);
}

void GlobalTouchEvent::OnDrag(engine::PointerEventData& e) {
    if (!DownSelectObject) {
        DragCamera(e.delta);
    } else if (SceneEventListener2* listener = ObjectListener.Get()) {
        listener->OnDrag(e);
    }
}

void GlobalTouchEvent::DragCamera(engine::Vec2 d) {
    engine::Camera* cam = engine::Camera::main();
    const SLG_Ground* ground = SLG_Ground::instance.Get();
    if (!cam || !ground || !ground->canDragCamera) return;
    const engine::Int2 screen = engine::Input::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const float w = static_cast<float>(screen.x);
    const float h = static_cast<float>(screen.y);
    const engine::Vec2 n{d.x / w, d.y / h};
    const float s = cam->orthographicSize;
    const float aspect = w / h;
    const engine::Vec3 f = cam->forward();
    if (std::fabs(f.y) < 1e-6f) return;  // a camera along the ground has no middle point
    const engine::Vec3 flat{f.x, 0, f.z};
    const engine::Vec3 r = cam->right();
    const engine::Vec3 p = cam->sceneObject().position();
    // The camera moves against the drag, so the ground follows the pointer. With size 5 and aspect
    // 2, a drag over a quarter of the width shifts it 0.25 * 5 * 2 * 2 = 5 units.
    const engine::Vec3 moved = p - r * (n.x * s * aspect * 2) - flat * (n.y * s * 2);
    // The offset from the camera to the ground point it looks at. That point is clamped, not the
    // camera, and taking k off again keeps the camera's height.
    const engine::Vec3 k = f * std::fabs(moved.y / f.y);
    engine::Vec3 g = moved + k;
    const engine::Vec2 lo = ground->ViewLeftBotton;
    const engine::Vec2 hi = ground->ViewRightUp;
    // The min and max let the two corners be given in either order; std::clamp needs low <= high.
    g.x = std::clamp(g.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
    g.z = std::clamp(g.z, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    cam->sceneObject().SetPosition(g - k);
}

void GlobalTouchEvent::OnPointerUp(engine::PointerEventData& e) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::SceneObject* hit = HitCityObject(*cam, e.position);
    SceneEventListener2* listener = ObjectListener.Get();
    if (hit && listener && !SLG_GameMgr::GetInstance().isEditorMode) {
        // Compared before the call, and ObjectListener tested again after it, because the release
        // handler could remove the building.
        const bool sameObject = hit == DownSelectObject.Get();
        listener->OnPointerUp(e);
        if (sameObject && ObjectListener) listener->OnClick();
    }
    ObjectListener.Reset();
    DownSelectObject.Reset();
}

}  // namespace game
