#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// Keeps its object at `target`'s position plus `offset`, after every frame's updates (and
/// after the agents have moved).
class FollowObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Vec3 offset;

protected:
    void LateUpdate() override;
};

}  // namespace game
