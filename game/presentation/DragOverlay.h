#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

/// Draws what the player drags above everything it passes over (other buildings, clouds):
/// a second camera on a child of the main camera, with the same view, clears only the depth
/// and draws the layer `kLayer`, which the main camera leaves out. The cell masks of a drag
/// live on that layer too. The camera is made at the first drag and is on only while one runs.
class DragOverlay : public engine::Component {
public:
    static constexpr int kLayer = 22;

    /// Puts `model` and everything under it on the overlay and switches the camera on.
    static void Begin(engine::SceneObject* model);
    /// Puts `model` back on `layer` and switches the camera off.
    static void End(engine::SceneObject* model, int layer);
    /// The overlay's camera; null before the first drag or without a main camera.
    static engine::Camera* OverlayCamera();

protected:
    void LateUpdate() override;  // follows the main camera's zoom

private:
    static engine::Camera* Make();
};

}  // namespace game
