/*
 * Converts points between screen pixels, viewport fractions and world space, and builds the view
 * and projection matrices. Viewport space is the hub: conversions between screen and world take
 * two steps through it, with pixelRect() and ViewSizeAt() supplying the sizes. Results are worked
 * out afresh at each call from the camera's fields, its object's transform and the screen size.
 */
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"

// Screen, viewport and world mappings of Camera.

namespace engine {

Camera* Camera::main() {
    // The enabled cameras are at hand; the tree is walked only when they hold no single
    // main camera (none yet, or several, where tree order decides).
    Camera* only = nullptr;
    int found = 0;
    for (Camera* c : EnabledList<Camera>::items())
        if (c->sceneObject().tag == "MainCamera") {
            only = c;
            ++found;
        }
    if (found == 1) return only;
    for (Camera* c : SceneManager::FindObjectsOfType<Camera>())
        if (c->enabled() && c->sceneObject().tag == "MainCamera") return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const Int2 s = Input::screenSize();
    const float w = static_cast<float>(s.x);
    const float h = static_cast<float>(s.y);
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A part with no height gives 1, which avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vec3 Camera::right() const {
    return sceneObject().right();
}
Vec3 Camera::up() const {
    return sceneObject().up();
}
Vec3 Camera::forward() const {
    return sceneObject().forward();
}

Mat4 Camera::worldToCameraMatrix() const {
    const SceneObject& o = sceneObject();
    return Mat4::LookAt(o.position(), o.position() + forward(), up());
}

Mat4 Camera::projectionMatrix() const {
    if (!orthographic) return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    // The size is half the height, so 5 with an aspect of 2 spans -10 to 10 across and -5 to 5 up.
    const float h = orthographicSize;
    const float w = h * aspect();
    return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vec2 Camera::ViewSizeAt(float distance) const {
    // In perspective the height grows with distance: 60 degrees at distance 10 gives 2 * 10 *
    // tan(30°), about 11.5 units.
    const float height = orthographic ? 2 * orthographicSize
                                      : 2 * distance * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    return {height * aspect(), height};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0,
            s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Vec2 view = ViewSizeAt(v.z);
    return sceneObject().position() + right() * ((v.x - 0.5f) * view.x) +
           up() * ((v.y - 0.5f) * view.y) + forward() * v.z;
}

// The inverse of ViewportToWorldPoint(). Behind a perspective camera z is negative and so is the
// view size, which mirrors x and y; check z before using them. A view size of zero gives the
// centre, 0.5.
Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    const Vec3 d = w - sceneObject().position();
    const float z = Vec3::Dot(d, forward());
    const Vec2 view = ViewSizeAt(z);
    const float vx = view.x != 0 ? Vec3::Dot(d, right()) / view.x + 0.5f : 0.5f;
    const float vy = view.y != 0 ? Vec3::Dot(d, up()) / view.y + 0.5f : 0.5f;
    return {vx, vy, z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
    const Vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(onNear, forward());
    return Ray(onNear, onNear - sceneObject().position());
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    // The depth passed here is of no account, as ViewportPointToRay() puts the point on the near
    // plane itself.
    const Vec3 v = ScreenToViewportPoint({s.x, s.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

}  // namespace engine
