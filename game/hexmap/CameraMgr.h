#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/frame/BaseSingleton.h"

namespace game {

/// The hex game's one orthographic camera: pans under the finger, moves smoothly to a
/// cell, and keeps its position inside a rectangle aligned with its yaw.
class CameraMgr : public game::BaseSingleton<CameraMgr> {
public:
    /// Takes the main camera, its directions, view size and the bounds of the scene.
    void Init() override;
    void ResetCamVectors();
    /// Pans by a finger movement of `offset` screen pixels; not while moving or disabled.
    void OnDragCamera(engine::Vec2 offset);
    /// Moves smoothly to look at cell `pos` over `durationMS` milliseconds.
    void MoveTo(engine::Int2 pos, int durationMS);
    /// Moves smoothly to `LimitPosition(vector)`; a move already running stops where it is.
    void MoveTo(engine::Vec3 vector, float duration);
    /// The position clamped to the bounds in the yaw-aligned frame; y unchanged.
    engine::Vec3 LimitPosition(engine::Vec3 vector) const;
    void SetDragEnable(bool enable) { DragEnable = enable; }

    /// Zoom bounds: the view's height over the one the scene gives (at the screen's shape).
    static constexpr float kMinZoom = 0.6f;
    static constexpr float kMaxZoom = 1.6f;
    /// Frames the view for the screen's shape and the zoom: a portrait screen shows as
    /// many cells across as a landscape one shows up and down. Cheap when nothing changed;
    /// the hex game calls it every frame, so a resized window is framed again.
    void FitScreen();
    /// Multiplies the zoom (below 1 shows less, closer) within the bounds.
    void Zoom(float factor);
    float zoom() const { return m_zoom; }
    /// The wheel (a notch 10 percent) and a two-finger pinch zoom about the view's middle.
    void ZoomByInput();

    engine::Ref<engine::Camera> mainCam;
    engine::Vec3 CamRight;
    engine::Vec3 CamUp;
    engine::Vec3 CamForward{0, -1, 0};
    int MIN_X = 0;
    int MIN_Z = 0;
    int MAX_X = 0;
    int MAX_Z = 0;
    float cosY = 1;
    float sinY = 0;
    float CamPosY = 20;
    engine::Vec3 Offset2Zero;
    float CamWidth = 0;
    float CamHeight = 0;
    bool DragEnable = true;
    bool Moving = false;

private:
    friend class game::BaseSingleton<CameraMgr>;
    CameraMgr() = default;

    engine::Tween m_move;
    engine::Ref<engine::Camera> m_framed;  // the camera whose scene size is m_sceneSize
    float m_sceneSize = 0;
    float m_zoom = 1;
    engine::Int2 m_framedScreen;
    float m_framedZoom = 0;
    float m_pinch = 0;  // the two fingers' distance in the previous frame, 0 without two
};

}  // namespace game
