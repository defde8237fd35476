/*
 * Computes a camera pose behind and above a followed object or group and stores it for CinemaBrain
 * to read. Without a follow object the orbit centres on the rig itself.
 */
#include "engine/cinema/FreeLookRig.h"

#include <algorithm>

#include "engine/cinema/TargetGroup.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void FreeLookRig::DoUpdate() {
    const float axis = std::clamp(verticalAxis, 0.0f, 1.0f);
    SceneObject* f = follow.Get();
    Vec3 centre = f ? f->position() : sceneObject().position();
    float reach = 0;
    if (f)
        if (const auto* group = f->GetComponent<TargetGroup>(); group && !group->IsEmpty()) {
            centre = group->Center();
            reach = group->Radius();
        }
    // With the default radius 8, height 6 and axis 0.5, and no group, this gives a distance of 7.2
    // and a height of 6.
    const float distance = radius * (1.2f - 0.6f * axis) + reach;
    const float up = height * (0.5f + axis) + reach * 0.8f;
    const float yaw = sceneObject().eulerAngles().y;
    const Vec3 back = Quat::Euler({0, yaw, 0}) * Vec3{0, 0, -1};
    m_position = centre + back * distance + Vec3{0, up, 0};
    SceneObject* l = lookAt.Get();
    const Vec3 aim = l ? (l == f ? centre : l->position()) : centre;
    const Vec3 dir = aim - m_position;
    // An aim point at the camera itself gives no direction, so the previous rotation stays.
    if (dir.Length() > 1e-5f) m_rotation = Quat::LookRotation(dir.Normalized(), Vec3::Up());
}

}  // namespace engine
