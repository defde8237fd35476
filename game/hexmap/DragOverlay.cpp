/*
 * Keeps a second camera under the main one and leaves it on while at least one Begin still waits
 * for its End. Begin gets the camera from Make, counts itself, moves the model to the overlay
 * layer and refreshes the view; End restores the layer and lowers the shared count. While the
 * camera's object is active, LateUpdate copies the main camera's view so that both stay in step.
 */
#include "game/hexmap/DragOverlay.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "game/presentation/SLG_Layers.h"

namespace game {

namespace {

// Begins without their End; forgotten by a reset, with the scenes.
struct OverlayUsers {
    int count = 0;
};

int& Users() {
    return engine::EngineContext::Part<OverlayUsers>(engine::ResetStage::Game,
                                                     engine::PartLife::UntilReset)
        .count;
}

void Copy(const engine::Camera& from, engine::Camera& to) {
    to.orthographic = from.orthographic;
    to.orthographicSize = from.orthographicSize;
    to.fieldOfView = from.fieldOfView;
    to.nearClipPlane = from.nearClipPlane;
    to.farClipPlane = from.farClipPlane;
    to.viewport = from.viewport;
    // One above the main camera, so the overlay draws after it: a main depth of 0 gives 1 here.
    to.depth = from.depth + 1;
}

}  // namespace

engine::Camera* DragOverlay::OverlayCamera() {
    engine::Camera* main = CameraMgr::GetInstance().mainCam.Get();
    engine::SceneObject* child = main ? main->sceneObject().Find("DragCamera") : nullptr;
    return child ? child->GetComponent<engine::Camera>() : nullptr;
}

engine::Camera* DragOverlay::Make() {
    engine::Camera* main = CameraMgr::GetInstance().mainCam.Get();
    if (!main) return nullptr;
    if (engine::Camera* made = OverlayCamera()) return made;
    // The main camera gives up both layers, or their objects would be drawn twice. This holds even
    // while the overlay is off.
    main->cullingMask &= ~((1u << kLayer) | (1u << SLG_PreBuilding));
    auto* object = engine::SceneObject::Create("DragCamera", &main->sceneObject());
    object->SetLocalPosition({0, 0, 0});
    auto* cam = object->AddComponent<engine::Camera>();
    Copy(*main, *cam);
    cam->clearFlags = engine::Camera::Clear::DepthOnly;
    cam->cullingMask = (1u << kLayer) | (1u << SLG_PreBuilding);
    object->AddComponent<DragOverlay>();
    object->SetActive(false);
    Users() = 0;  // a new scene's camera: the old one's users went with it
    return cam;
}

void DragOverlay::Begin(engine::SceneObject* model) {
    engine::Camera* cam = Make();
    if (!cam) return;
    ++Users();
    if (model) ResolutionMgr::SetLayer(model, kLayer, true);
    // Make copies the view only when it creates the camera; one that was switched off may still
    // hold an old zoom.
    if (const engine::Camera* main = CameraMgr::GetInstance().mainCam.Get()) Copy(*main, *cam);
    cam->sceneObject().SetActive(true);
}

void DragOverlay::End(engine::SceneObject* model, int layer) {
    if (model) ResolutionMgr::SetLayer(model, layer, true);
    engine::Camera* cam = OverlayCamera();
    if (!cam) return;
    int& users = Users();
    // With two Begins, the first End leaves 1 and the camera on; a surplus End stays at 0.
    users = std::max(0, users - 1);
    if (users == 0) cam->sceneObject().SetActive(false);
}

void DragOverlay::LateUpdate() {
    const engine::SceneObject* parent = sceneObject().parent();
    const auto* main = parent ? parent->GetComponent<engine::Camera>() : nullptr;
    auto* cam = sceneObject().GetComponent<engine::Camera>();
    if (main && cam) Copy(*main, *cam);
}

}  // namespace game
