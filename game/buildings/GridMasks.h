#pragma once

#include <vector>

#include "engine/scene/Object.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace game {

/// One cell mask as made: its object and its renderer.
struct MadeMask {
    engine::Ref<engine::SceneObject> maskGo;
    engine::Ref<engine::MeshRenderer> render;
};

/// The seven hidden cell masks of a drag or a preview: copies of "GridRes/GridMask/GridMask"
/// under a new "MaskRoot" at the world origin, moved `towardCamera` toward the main camera
/// so the masks lie over the ground. Returns the root.
engine::SceneObject* MakeGridMasks(float towardCamera, std::vector<MadeMask>& out);

}  // namespace game
