/*
 * Averages the positions of members that have a target and a positive weight, measures how far
 * their spheres reach from that point, and moves the owning object there.
 */
#include "engine/cinema/TargetGroup.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

bool TargetGroup::IsEmpty() const {
    for (const TargetGroupMember& m : targets)
        if (m.target && m.weight > 0) return false;
    return true;
}

Vec3 TargetGroup::Center() const {
    Vec3 sum;
    float weights = 0;
    for (const TargetGroupMember& m : targets) {
        if (!m.target || m.weight <= 0) continue;
        sum += m.target->position() * m.weight;
        weights += m.weight;
    }
    // Only weight ratios matter: weights 1 and 3 at x = 0 and x = 8 give 24 / 4 = 6.
    return weights > 0 ? sum / weights : sceneObject().position();
}

float TargetGroup::Radius() const {
    const Vec3 c = Center();
    float r = 0;
    for (const TargetGroupMember& m : targets)
        if (m.target && m.weight > 0)
            r = std::max(r, Vec3::Distance(m.target->position(), c) + m.radius);
    return r;
}

void TargetGroup::DoUpdate() {
    if (!IsEmpty()) sceneObject().SetPosition(Center());
}

}  // namespace engine
