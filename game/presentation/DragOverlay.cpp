/*
 * Keeps a second camera on a child object of the main camera and switches it on for the length of
 * a drag. Begin moves the model onto the overlay layer, and End moves it to the layer the caller
 * names. The child, found by its name, is the only state. While it is active, LateUpdate copies
 * the main camera's view to it.
 */
#include "game/presentation/DragOverlay.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/presentation/CameraMgr.h"
#include "game/presentation/ResolutionMgr.h"

namespace game {

namespace {

// Depth ends one above the source camera's, so the overlay draws after it. Clear flags and culling
// mask are left out because the two cameras must differ in them.
void Copy(const engine::Camera& from, engine::Camera& to) {
    to.orthographic = from.orthographic;
    to.orthographicSize = from.orthographicSize;
    to.fieldOfView = from.fieldOfView;
    to.nearClipPlane = from.nearClipPlane;
    to.farClipPlane = from.farClipPlane;
    to.viewport = from.viewport;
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
    // This bit leaves the main mask and is the only one in the overlay's mask, so a model on that
    // layer is drawn by one camera, not by both.
    main->cullingMask &= ~(1u << kLayer);
    auto* object = engine::SceneObject::Create("DragCamera", &main->sceneObject());
    object->SetLocalPosition({0, 0, 0});
    auto* cam = object->AddComponent<engine::Camera>();
    Copy(*main, *cam);
    cam->clearFlags = engine::Camera::Clear::DepthOnly;
    cam->cullingMask = 1u << kLayer;
    object->AddComponent<DragOverlay>();
    object->SetActive(false);
    return cam;
}

void DragOverlay::Begin(engine::SceneObject* model) {
    engine::Camera* cam = Make();
    if (!cam || !model) return;
    ResolutionMgr::SetLayer(model, kLayer, true);
    // LateUpdate does not run while the child is inactive, so the view may have changed since the
    // last drag.
    if (const engine::Camera* main = CameraMgr::GetInstance().mainCam.Get()) Copy(*main, *cam);
    cam->sceneObject().SetActive(true);
}

void DragOverlay::End(engine::SceneObject* model, int layer) {
    if (model) ResolutionMgr::SetLayer(model, layer, true);
    if (engine::Camera* cam = OverlayCamera()) cam->sceneObject().SetActive(false);
}

void DragOverlay::LateUpdate() {
    const engine::SceneObject* parent = sceneObject().parent();
    const auto* main = parent ? parent->GetComponent<engine::Camera>() : nullptr;
    auto* cam = sceneObject().GetComponent<engine::Camera>();
    if (main && cam) Copy(*main, *cam);
}

}  // namespace game
