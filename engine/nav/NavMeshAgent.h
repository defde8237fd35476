#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A path-finding agent: its object is moved by the crowd of NavWorld, with avoidance of
/// the other agents, after every frame's updates. It stands on the nearest point of the mesh
/// when it first takes part (the first frame after it wakes, once every surface is in).
class NavMeshAgent : public Component {
public:
    /// LateUpdate before the cameras and followers that read where agents went.
    static constexpr int kExecutionOrder = -100;

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120;  // degrees per second, turning the object towards its motion
    float radius = 0.5f;
    float height = 2;
    float stoppingDistance = 0;

    /// Asks for a path to `target`; false when the agent is not on a navigation mesh.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return m_destination; }
    bool hasPath() const { return m_hasDestination; }
    bool isStopped() const { return m_stopped; }
    /// A stopped agent keeps its destination and stands; un-stopping walks on.
    void SetStopped(bool stopped);
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    /// The distance left along the path to the destination; 0 without one.
    float remainingDistance() const;
    /// Moves the agent (and its object) to the mesh point nearest `position` at once,
    /// dropping its path; false when no mesh point is near.
    bool Warp(Vec3 position);
    bool isOnNavMesh() const { return m_index >= 0; }

    // NavWorld's bookkeeping.
    int crowdIndex() const { return m_index; }
    void JoinCrowd();
    void LeaveCrowd();
    void ReadBack(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyParams();
    void Request();

    int m_index = -1;
    bool m_stopped = false;
    bool m_hasDestination = false;
    Vec3 m_destination;
    mutable long long m_remainingFrame = -1;
    mutable float m_remaining = 0;
};

}  // namespace engine
