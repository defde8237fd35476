#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/core/Mat4.h"
#include "engine/core/Math.h"
#include "engine/render/EnabledList.h"
#include "engine/scene/Component.h"

namespace engine {

struct Texture;

/// A camera of the scene. The renderer draws, for each enabled camera in depth order, the
/// objects whose layer bit is set in its culling mask.
///
/// Mappings between the three spaces: screen points are pixels with (0, 0) at the bottom
/// left of the whole screen (engine::Input::screenSize), viewport points run 0 to 1 across
/// the camera's `viewport` part of it (all of it by default), and the z of a screen or
/// viewport point is the distance in front of the camera
/// along its forward axis. The camera looks along its object's +z, +x is right, +y up; a
/// map view slanted down at the ground is a rotation such as Euler(50, 30, 0).
class Camera : public Component {
public:
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float depth = 0;             // lower draws first
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    enum class Clear { SolidColor, DepthOnly, Nothing };
    Clear clearFlags = Clear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect viewport{0, 0, 1, 1};  // normalised to the target
    /// Draw into this render texture instead of the screen.
    std::shared_ptr<Texture> targetTexture;

    bool SeesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    /// The first enabled camera on an active object tagged "MainCamera"; null when none.
    static Camera* main();

    /// The camera's part of the screen, in pixels.
    Rect pixelRect() const;
    /// Width over height of that part.
    float aspect() const;
    Vec3 right() const;
    Vec3 up() const;
    Vec3 forward() const;
    /// World width and height covered at distance `distance` (any distance when orthographic).
    Vec2 ViewSizeAt(float distance) const;

    /// World to view space in the GL convention (the camera looks down -z), unscaled.
    Mat4 worldToCameraMatrix() const;
    /// View space to clip space (depth -1 at the near plane, 1 at the far one).
    Mat4 projectionMatrix() const;

    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// From the near plane through the point: parallel to forward when orthographic,
    /// from the camera's position otherwise.
    Ray ViewportPointToRay(Vec2 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    ~Camera() override { EnabledList<Camera>::Remove(this); }

protected:
    void OnEnable() override { EnabledList<Camera>::Add(this); }
    void OnDisable() override { EnabledList<Camera>::Remove(this); }

private:
    friend class EnabledList<Camera>;
    int m_enabledIndex = -1;
};

/// Registers Camera, MeshRenderer and Light for scene and template files.
void RegisterRenderComponents();

}  // namespace engine
