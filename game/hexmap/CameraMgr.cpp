#include "game/hexmap/CameraMgr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/frame/HexGameStarter.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/ResolutionMgr.h"

namespace game {

void CameraMgr::Init() {
    mainCam = engine::Camera::main();
    if (!mainCam) {
        engine::Log::Error(
            "CameraMgr: the scene has no main camera (an enabled Camera tagged "
            "MainCamera); the map cannot be panned or moved");
    }
    ResetCamVectors();
    DragEnable = true;
    m_zoom = 1;
    m_pinch = 0;
    m_framedScreen = {};
    FitScreen();
    if (const HexGameStarter* starter = HexGameStarter::GetInstance()) {
        MIN_X = starter->CameraLB.x;
        MIN_Z = starter->CameraLB.y;
        MAX_X = starter->CameraRT.x;
        MAX_Z = starter->CameraRT.y;
    } else {
        MIN_X = MIN_Z = INT_MIN;
        MAX_X = MAX_Z = INT_MAX;
    }
    if (MIN_X > MAX_X || MIN_Z > MAX_Z) {
        engine::Log::Error("CameraMgr: CameraLB " + engine::Int2{MIN_X, MIN_Z}.ToString() +
                           " is not below CameraRT " + engine::Int2{MAX_X, MAX_Z}.ToString() +
                           "; the two are swapped");
        if (MIN_X > MAX_X) std::swap(MIN_X, MAX_X);
        if (MIN_Z > MAX_Z) std::swap(MIN_Z, MAX_Z);
    }
    float yaw = 0;
    if (const engine::Camera* cam = mainCam.Get()) yaw = cam->sceneObject().localEulerAngles().y;
    const float a = yaw * 3.1415927f / 180;
    cosY = std::cos(a);
    sinY = std::sin(a);
}

void CameraMgr::FitScreen() {
    engine::Camera* cam = mainCam.Get();
    if (!cam) return;
    if (m_framed.Get() != cam) {
        m_framed = cam;
        m_sceneSize = cam->orthographicSize;
        m_framedScreen = {};
    }
    const engine::Int2 screen = engine::Input::screenSize();
    if (screen == m_framedScreen && m_zoom == m_framedZoom) return;
    m_framedScreen = screen;
    m_framedZoom = m_zoom;
    const float aspect = screen.y > 0 && screen.x > 0
                             ? static_cast<float>(screen.x) / static_cast<float>(screen.y)
                             : 1.0f;
    const float portrait = aspect < 1 ? 1 / aspect : 1;
    cam->orthographicSize = m_sceneSize * portrait * m_zoom;
    CamHeight = 2 * cam->orthographicSize;
    CamWidth = CamHeight * aspect;
}

void CameraMgr::Zoom(float factor) {
    if (!(factor > 0)) return;
    m_zoom = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    FitScreen();
}

void CameraMgr::ZoomByInput() {
    if (const float wheel = engine::Input::mouseScrollDelta(); wheel != 0)
        Zoom(std::pow(0.9f, wheel));  // a notch up comes closer
    float distance = 0;
    if (engine::Input::pointerCount() >= 2) {
        const engine::Vec2 a = engine::Input::GetPointerAt(0).position;
        const engine::Vec2 b = engine::Input::GetPointerAt(1).position;
        distance = std::hypot(a.x - b.x, a.y - b.y);
    }
    if (m_pinch > 0 && distance > 0) Zoom(m_pinch / distance);  // fingers apart: closer
    m_pinch = distance;
}

void CameraMgr::ResetCamVectors() {
    if (const engine::Camera* cam = mainCam.Get()) {
        CamRight = cam->right();
        CamUp = cam->up();
        CamForward = cam->forward();
    }
    const engine::Vec3 o = Hex_MapMgr::Grid2WorldPos({0, 0});
    const engine::Vec3 f = CamForward;
    if (std::fabs(f.y) < 1e-6f) {
        // A camera looking along the ground never sees it: stand straight above cell (0, 0).
        engine::Log::Error("CameraMgr: the camera does not look down at the ground");
        Offset2Zero = {o.x, CamPosY, o.z};
        return;
    }
    Offset2Zero = {o.x + CamPosY * f.x / f.y, CamPosY, o.z + CamPosY * f.z / f.y};
}

void CameraMgr::OnDragCamera(engine::Vec2 offset) {
    // A move whose camera went away never completes; it no longer holds panning back.
    if (Moving && !m_move.IsActive()) Moving = false;
    if (!DragEnable || Moving) return;
    engine::Camera* cam = mainCam.Get();
    if (!cam) return;
    // The finger's movement is in screen pixels, so it is taken as a share of the screen,
    // not of the UI canvas (whose units differ from pixels away from the reference
    // resolution), and of the screen as it is now: a window may have been resized since
    // start-up. So the ground under the finger stays under it at any window size.
    const engine::Int2 screen = engine::Input::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    CamWidth = CamHeight * static_cast<float>(screen.x) / static_cast<float>(screen.y);
    const engine::Vec2 n{offset.x / static_cast<float>(screen.x),
                         offset.y / static_cast<float>(screen.y)};
    const engine::Vec3 p = cam->sceneObject().position();
    const engine::Vec3 p1 = p - CamRight * (CamWidth * n.x) - CamUp * (CamHeight * n.y);
    engine::Vec3 p2 = p1;
    if (std::fabs(CamForward.y) >= 1e-6f) p2 = p1 + CamForward * (-(p1.y - CamPosY) / CamForward.y);
    cam->sceneObject().SetPosition(LimitPosition(p2));
}

void CameraMgr::MoveTo(engine::Int2 pos, int durationMS) {
    // Milliseconds as a fraction: 1500 ms is 1.5 s, not a whole second.
    MoveTo(Hex_MapMgr::Grid2WorldPos(pos) + Offset2Zero, static_cast<float>(durationMS) / 1000);
}

void CameraMgr::MoveTo(engine::Vec3 vector, float duration) {
    engine::Camera* cam = mainCam.Get();
    if (!cam) return;
    m_move.Kill();  // a second move takes over from where the first has got to
    Moving = true;
    m_move = engine::Tweens::Move(&cam->sceneObject(), LimitPosition(vector), duration)
                 .OnComplete([this] { Moving = false; });
}

engine::Vec3 CameraMgr::LimitPosition(engine::Vec3 v) const {
    float u = cosY * v.x + sinY * v.z;
    float w = cosY * v.z - sinY * v.x;
    u = std::clamp(u, static_cast<float>(MIN_X), static_cast<float>(MAX_X));
    w = std::clamp(w, static_cast<float>(MIN_Z), static_cast<float>(MAX_Z));
    return {u * cosY - w * sinY, v.y, u * sinY + w * cosY};
}

}  // namespace game
