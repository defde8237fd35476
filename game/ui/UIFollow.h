#pragma once

#include "engine/scene/Component.h"

namespace game {

/// Places its element, every frame after the world has moved, over a world object.
class UIFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> TargetFollow;

    /// The local position over `target`, from the main camera and the canvas size.
    static void Follow(engine::SceneObject& element, const engine::SceneObject& target);

protected:
    void LateUpdate() override;
};

}  // namespace game
