/*
 * Turns a world object's position into a canvas position, each frame for its own element or on
 * request through the static Follow.
 */
#include "game/ui/UIFollow.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/ResolutionMgr.h"

namespace game {

void UIFollow::Follow(engine::SceneObject& element, const engine::SceneObject& target) {
    // The game's own camera comes first, then the engine's main one; with neither, the element
    // stays where it is.
    const engine::Camera* cam = CameraMgr::GetInstance().mainCam.Get();
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 v = cam->WorldToViewportPoint(target.position());
    element.SetLocalPosition(
        engine::Canvas::ViewportToCanvasLocal(v, ResolutionMgr::GetInstance().CurrentUISize()));
}

void UIFollow::LateUpdate() {
    if (const engine::SceneObject* target = TargetFollow.Get()) Follow(sceneObject(), *target);
}

}  // namespace game
