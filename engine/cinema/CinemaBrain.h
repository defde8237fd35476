#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class FreeLookRig;

/// Drives the camera on its object from virtual cameras: after the rigs have updated, the
/// live `FreeLookRig` of highest priority (the first in scene order among equals) owns the
/// camera's pose. When another rig takes over, the camera blends from where it was to the
/// new rig over `defaultBlend` seconds of game time (eased in and out; 0 cuts).
class CinemaBrain : public Component {
public:
    static constexpr int kExecutionOrder = 200;  // after the rigs

    float defaultBlend = 0.5f;

    bool IsBlending() const { return m_blendTime < m_blendLength; }
    /// 0 at the start of a blend, 1 when the new rig has the camera alone.
    float blendWeight() const;
    FreeLookRig* activeRig() const { return m_active.Get(); }
    /// Chooses the rig and places the camera now.
    void DoUpdate(float seconds);

protected:
    void LateUpdate() override;

private:
    Ref<FreeLookRig> m_active;
    bool m_hadRig = false;
    Vec3 m_fromPosition;
    Quat m_fromRotation;
    float m_blendTime = 0;
    float m_blendLength = 0;
};

}  // namespace engine
