#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/frame/Singleton.h"

namespace game {

/// The fight's mouse, keys and touches, every frame: click and box selection of the
/// player's units, right-click orders, scrolling by the screen edges or the camera axes,
/// G for framing, and space to go on from a dialogue moment. On a touch screen a tap is the
/// left click, a one-finger drag draws the box, and a second finger's tap is the right
/// click (it also cancels what the first finger was doing).
class InputManager : public Singleton<InputManager> {
public:
    /// Presses and releases closer in time than this count as a click.
    static constexpr float CLICK_TOLERANCE = 0.5f;

    bool mouseMovesCamera = true;
    /// A share of half the screen, from the centre, in which the mouse does not scroll.
    engine::Vec2 mouseDeadZone{0.8f, 0.8f};
    float keyboardSpeed = 4;
    float mouseSpeed = 2;
    uint32_t unitsLayerMask = 0;
    uint32_t enemiesLayerMask = 0;  // not read
    engine::Ref<engine::Camera> mainCamera;
    /// The ground for right-click destinations: points p with dot(normal, p) = distance.
    struct Plane {
        engine::Vec3 normal{0, 1, 0};
        float distance = 0;
    } groundPlane;
    engine::Vec2 LMBDownMousePos;
    engine::Vec2 currentMousePos;
    engine::Rect selectionRect;
    bool LMBClickedDown = false;
    bool boxSelectionInitiated = false;
    float timeOfClick = 0;

    /// How much the screen edges or the axes scroll this frame ((0, 0): none).
    engine::Vec2 ScrollAmount() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Gameplay();
    void LeftRelease();
    void RightRelease(engine::Vec2 at);
    /// The units layer's nearest hit under a screen point, or null.
    engine::SceneObject* UnitUnder(engine::Vec2 at) const;

    bool m_touchSeen = false;
    bool m_mouseSeen = false;      // no edge scrolling before the pointer has been anywhere
    bool m_leftCancelled = false;  // a second finger's tap took over the first one's gesture
};

}  // namespace game
