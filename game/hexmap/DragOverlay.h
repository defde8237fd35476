#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

/// Draws what the player drags above everything it passes over (other buildings, clouds):
/// a second camera on a child of the main camera, with the same view, clears only the depth
/// and draws the layer `kLayer` and the placement preview's layer, which the main camera
/// leaves out. The cell masks of drags and previews live on `kLayer` too. The camera is made
/// at the first use and is on while a drag or a preview runs (each Begin has its End).
class DragOverlay : public engine::Component {
public:
    static constexpr int kLayer = 22;

    /// Puts `model` (when given) and everything under it on the overlay; the camera is on.
    static void Begin(engine::SceneObject* model);
    /// Puts `model` (when given) back on `layer`; the camera goes off with the last End.
    static void End(engine::SceneObject* model, int layer);
    /// The overlay's camera; null before the first drag or without a main camera.
    static engine::Camera* OverlayCamera();

protected:
    void LateUpdate() override;  // follows the main camera's zoom

private:
    static engine::Camera* Make();
};

}  // namespace game
