/*
 * Ties a scene object to one agent of NavWorld's Detour crowd. m_index is the agent's slot there,
 * or -1 while it is outside. Orders are kept in m_destination and m_stopped as well as in the
 * crowd, so JoinCrowd can issue them again after a rebuild. LateUpdate has NavWorld step the
 * crowd, and NavWorld then calls ReadBack to carry position and heading over to the object.
 */
#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

dtCrowdAgent* Editable(int index) {
    dtCrowd* crowd = NavWorld::crowd();
    return crowd && index >= 0 ? crowd->getEditableAgent(index) : nullptr;
}

}  // namespace

// The agent stays listed from here to OnDestroy, even while disabled, so StepFrame can find it and
// let it join again once it is enabled.
void NavMeshAgent::Awake() {
    NavWorld::AddAgent(this);
}

void NavMeshAgent::OnEnable() {
    // Joins on the next crowd step, once every surface of a loading scene is in.
}

void NavMeshAgent::OnDisable() {
    LeaveCrowd();
}

void NavMeshAgent::OnDestroy() {
    LeaveCrowd();
    NavWorld::RemoveAgent(this);
}

// Every enabled agent makes this call, but StepFrame ignores repeats of a frame number, so the
// first one steps the crowd for all.
void NavMeshAgent::LateUpdate() {
    NavWorld::StepFrame(Time::deltaTime(), Time::frameCount());
}

void NavMeshAgent::ApplyParams() {
    dtCrowd* crowd = NavWorld::crowd();
    if (!crowd || m_index < 0) return;
    dtCrowdAgentParams p{};
    p.radius = std::clamp(radius, 0.01f, 3.0f);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = std::max(acceleration, 0.0f);
    p.maxSpeed = std::max(speed, 0.0f);
    // Both ranges scale with the clamped radius: 0.5 gives 6 and 15 units.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // No separation push: it reaches far beyond the agents' radii and would hold a chaser
    // off the one it chases. Avoidance and the crowd's overlap resolution keep them apart.
    p.separationWeight = 0;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    crowd->updateAgentParameters(m_index, &p);
}

void NavMeshAgent::JoinCrowd() {
    if (m_index >= 0) return;
    dtCrowd* crowd = NavWorld::crowd();
    if (!crowd) return;
    Vec3 at;
    // NearestPoint rebuilds the mesh if a surface changed, which would free the crowd fetched
    // above, so callers run EnsureBuilt before JoinCrowd.
    if (!NavWorld::NearestPoint(sceneObject().position(), at)) {
        Log::Error("NavMeshAgent on " + sceneObject().ToString() +
                   " is not near the navigation mesh");
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = std::clamp(radius, 0.01f, 3.0f);
    p.height = std::max(height, 0.01f);
    const float pos[3] = {at.x, at.y, at.z};
    m_index = crowd->addAgent(pos, &p);
    if (m_index < 0) {
        Log::Error("NavMeshAgent on " + sceneObject().ToString() + ": the crowd is full");
        return;
    }
    ApplyParams();
    sceneObject().SetPosition(at);
    if (m_hasDestination && !m_stopped) Request();
}

void NavMeshAgent::LeaveCrowd() {
    if (m_index < 0) return;
    if (dtCrowd* crowd = NavWorld::crowd()) crowd->removeAgent(m_index);
    m_index = -1;
}

void NavMeshAgent::Request() {
    dtCrowd* crowd = NavWorld::crowd();
    const NavMeshData* data = NavWorld::data();
    if (!crowd || !data || m_index < 0) return;
    const float target[3] = {m_destination.x, m_destination.y, m_destination.z};
    // Same half extents as kSearch in NavWorld. With no polygon in that box the crowd keeps its
    // former target.
    const float ext[3] = {4, 8, 4};
    dtPolyRef ref = 0;
    float nearest[3];
    data->query->findNearestPoly(target, ext, crowd->getFilter(0), &ref, nearest);
    if (ref) crowd->requestMoveTarget(m_index, ref, nearest);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    NavWorld::EnsureBuilt();
    if (m_index < 0 && isActiveAndEnabled()) JoinCrowd();
    // Stored even if the agent could not join, so that a later JoinCrowd requests it.
    m_destination = target;
    m_hasDestination = true;
    m_remainingFrame = -1;
    if (m_index < 0) return false;
    ApplyParams();  // speed and the rest may have changed since the last order
    if (!m_stopped) Request();
    return true;
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (m_stopped == stopped) return;
    m_stopped = stopped;
    dtCrowd* crowd = NavWorld::crowd();
    if (!crowd || m_index < 0) return;
    if (stopped)
        crowd->resetMoveTarget(m_index);
    else if (m_hasDestination)
        Request();
}

Vec3 NavMeshAgent::velocity() const {
    dtCrowd* crowd = NavWorld::crowd();
    if (!crowd || m_index < 0) return {};
    const dtCrowdAgent* a = crowd->getAgent(m_index);
    return {a->vel[0], a->vel[1], a->vel[2]};
}

void NavMeshAgent::SetVelocity(Vec3 v) {
    dtCrowdAgent* a = Editable(m_index);
    if (!a) return;
    const float vel[3] = {v.x, v.y, v.z};
    for (float* dst : {a->vel, a->nvel, a->dvel})
        std::copy(vel, vel + 3, dst);
}

float NavMeshAgent::remainingDistance() const {
    if (!m_hasDestination || m_index < 0) return 0;
    // Once per frame: units ask every frame, and the path only changes when the crowd steps.
    if (m_remainingFrame == Time::frameCount()) return m_remaining;
    // No null test is needed: EnsureBuilt and RemoveSurface take the listed agents out, setting
    // m_index to -1, before they free the crowd.
    const dtCrowdAgent* a = NavWorld::crowd()->getAgent(m_index);
    const Vec3 from{a->npos[0], a->npos[1], a->npos[2]};
    const float length = NavWorld::PathLength(from, m_destination);
    m_remaining = length < 0 ? Vec3::Distance(from, m_destination) : length;
    m_remainingFrame = Time::frameCount();
    return m_remaining;
}

bool NavMeshAgent::Warp(Vec3 position) {
    NavWorld::EnsureBuilt();
    Vec3 at;
    if (!NavWorld::NearestPoint(position, at)) return false;
    // The order matters: JoinCrowd places the agent at the object's position, so the object moves
    // first, and the destination is cleared before joining or the old path would be requested
    // again.
    sceneObject().SetPosition(at);
    LeaveCrowd();
    m_hasDestination = false;
    m_remainingFrame = -1;
    if (isActiveAndEnabled()) JoinCrowd();
    return m_index >= 0;
}

void NavMeshAgent::ReadBack(float seconds) {
    dtCrowd* crowd = NavWorld::crowd();
    if (!crowd || m_index < 0) return;
    const dtCrowdAgent* a = crowd->getAgent(m_index);
    sceneObject().SetPosition({a->npos[0], a->npos[1], a->npos[2]});
    m_remainingFrame = -1;
    // Arrival ends the crowd's target but leaves m_hasDestination set, so hasPath stays true.
    if (m_hasDestination && !m_stopped && stoppingDistance > 0 &&
        remainingDistance() <= stoppingDistance)
        NavWorld::crowd()->resetMoveTarget(m_index);
    // Turn towards the motion at no more than angularSpeed.
    const Vec3 v{a->vel[0], 0, a->vel[2]};
    if (v.Length() < 0.1f || seconds <= 0) return;
    const float want = std::atan2(v.x, v.z) * 57.2957795f;
    const float have = sceneObject().eulerAngles().y;
    // Wraps the turn into -180 to 180 so the object takes the short way round: want -170 and have
    // 170 give -340 + 540 = 200, then 20 degrees. The 540 keeps the dividend from going negative,
    // since fmod keeps its sign.
    float delta = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
    const float step = angularSpeed * seconds;
    delta = std::clamp(delta, -step, step);
    sceneObject().SetEulerAngles({0, have + delta, 0});
}

}  // namespace engine
