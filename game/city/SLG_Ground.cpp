/*
 * Prepares the city when the ground wakes: it records the UI size, has SLG_GameMgr build the grid,
 * and places the main camera. Start tries the camera again if none was there, and Update passes
 * the orbit keys on to the manager.
 */
#include "game/city/SLG_Ground.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/city/SLG_GameMgr.h"

namespace game {

void SLG_Ground::Awake() {
    // Set before SetWorldSize, because InitGrid reads it to find the parent for "cell_root".
    instance = this;
    if (const engine::SceneObject* ui = engine::SceneManager::Find("ui_root")) {
        engine::UIFrame frame;
        if (const auto* canvas = ui->GetComponent<engine::Canvas>()) {
            UIScreenSize = canvas->size();
        } else if (engine::UIFrame::Of(*ui, frame)) {
            const engine::Rect r = frame.CanvasRect();
            UIScreenSize = {r.width, r.height};
        }
    }
    SLG_GameMgr::GetInstance().SetWorldSize(GroundWidth, GroundHeight);
    ResetCameraData();
}

// A camera that woke after the ground is placed when the ground starts.
void SLG_Ground::Start() {
    if (!m_cameraPlaced) ResetCameraData();
}

void SLG_Ground::ResetCameraData() {
    engine::Camera* cam = engine::Camera::main();
    // m_cameraPlaced stays false here, which is what makes Start try again.
    if (!cam) return;
    cam->sceneObject().SetLocalPosition(StartPosition);
    cam->sceneObject().SetLocalEulerAngles(StartRotation);
    m_cameraPlaced = true;
}

void SLG_Ground::Update() {
    // Developer keys: degrees of orbit per frame.
    if (engine::Input::GetKey(engine::KeyCode::Q)) {
        SLG_GameMgr::GetInstance().RotateCameraView(1);
    } else if (engine::Input::GetKey(engine::KeyCode::E)) {
        // With both keys held, Q wins.
        SLG_GameMgr::GetInstance().RotateCameraView(-1);
    }
}

}  // namespace game
