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
};

}  // namespace game
