/*
 * Picks the live rig of highest priority on each late update and moves the camera to its pose. A
 * change of rig stores the camera's present pose and restarts the blend clock; later updates
 * advance it and mix the stored pose with the rig's current one, so a moving rig is still followed
 * during a blend.
 */
#include "engine/cinema/CinemaBrain.h"

#include <algorithm>

#include "engine/cinema/FreeLookRig.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {

float CinemaBrain::blendWeight() const {
    if (!IsBlending()) return 1;
    const float k = std::clamp(m_blendTime / m_blendLength, 0.0f, 1.0f);
    // Smoothstep: a quarter of the way through gives about 0.16, halfway gives 0.5.
    return k * k * (3 - 2 * k);
}

void CinemaBrain::LateUpdate() {
    DoUpdate(Time::deltaTime());
}

void CinemaBrain::DoUpdate(float seconds) {
    FreeLookRig* best = nullptr;
    for (FreeLookRig* rig : SceneManager::FindObjectsOfType<FreeLookRig>())
        if (rig->IsLive() && (!best || rig->priority > best->priority)) best = rig;
    SceneObject& camera = sceneObject();
    if (best != m_active.Get()) {
        // A cut for the first rig; a blend from wherever the camera is for the next ones.
        const bool blend = m_hadRig && defaultBlend > 0;
        // A switch in mid-blend starts from the half-blended pose, so the camera does not jump.
        m_fromPosition = camera.position();
        m_fromRotation = camera.rotation();
        m_blendTime = 0;
        m_blendLength = blend ? defaultBlend : 0;
        m_active = best;
        m_hadRig = m_hadRig || best;
    } else if (IsBlending()) {
        m_blendTime += seconds;
    }
    if (!best) return;
    const float w = blendWeight();
    camera.SetPosition(Vec3::Lerp(m_fromPosition, best->pose(), w));
    camera.SetRotation(Quat::Slerp(m_fromRotation, best->poseRotation(), w));
}

}  // namespace engine
