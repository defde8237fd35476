#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A virtual camera orbiting what it follows. Its pose: behind `follow` along the rig
/// object's own heading (yaw), at a height of `height` × (0.5 + axis) and a distance of
/// `radius` × (1.2 − 0.6 × axis), so the vertical axis (0–1) swings it from low and far to
/// high and near; a `TargetGroup` followed pushes the orbit out by its radius, so every
/// member stays in view. It looks at `lookAt` (else at `follow`). The `CinemaBrain` puts the
/// main camera where the live rig of highest priority is.
class FreeLookRig : public Component {
public:
    static constexpr int kExecutionOrder = 100;  // after everything it follows

    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    int priority = 10;
    float radius = 8;
    float height = 6;
    float verticalAxis = 0.5f;

    /// The pose it asks of the camera, as of its last update.
    Vec3 pose() const { return m_position; }
    Quat poseRotation() const { return m_rotation; }
    /// Works the pose out now from what it follows.
    void DoUpdate();
    bool IsLive() const { return isActiveAndEnabled(); }

protected:
    void Awake() override { DoUpdate(); }
    void LateUpdate() override { DoUpdate(); }

private:
    Vec3 m_position;
    Quat m_rotation;
};

}  // namespace engine
