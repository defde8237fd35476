#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// One node a target group frames.
struct TargetGroupMember {
    Ref<SceneObject> target;
    float weight = 1;
    float radius = 1;
};

/// Frames several nodes: after the frame's updates its object moves to their weighted
/// centre, and `Radius()` is how far from it their spheres reach. Rigs follow it as they
/// follow any node.
class TargetGroup : public Component {
public:
    static constexpr int kExecutionOrder = 50;  // after what it frames, before the rigs

    std::vector<TargetGroupMember> targets;

    bool IsEmpty() const;
    /// The weighted centre of the live members (its own position when none).
    Vec3 Center() const;
    /// The distance from the centre to the farthest member's sphere.
    float Radius() const;
    /// Moves the object to the centre now.
    void DoUpdate();

protected:
    void LateUpdate() override { DoUpdate(); }
};

}  // namespace engine
