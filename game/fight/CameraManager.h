#pragma once

#include "engine/cinema/CinemaBrain.h"
#include "engine/cinema/FreeLookRig.h"
#include "engine/cinema/TargetGroup.h"
#include "engine/core/Math.h"
#include "game/frame/Singleton.h"

namespace game {

/// Moves the fight's gameplay camera and switches between the free rig, which follows a
/// dummy that scrolling moves, and a rig that frames the selected units.
class CameraManager : public Singleton<CameraManager> {
public:
    engine::Ref<engine::SceneObject> gameplayDummy;
    engine::Ref<engine::CinemaBrain> brain;
    engine::Ref<engine::FreeLookRig> dummyFreeLook;
    engine::Ref<engine::TargetGroup> targetGroup;
    engine::Ref<engine::FreeLookRig> groupFreeLook;
    bool isFramingPlatoon = false;

    void MoveGameplayCamera(engine::Vec2 amount);
    void TogglePlatoonFramingMode();
    void SetPlatoonFramingMode(bool enable);
    bool IsFramingPlatoon() const { return isFramingPlatoon; }

protected:
    void Start() override;
};

}  // namespace game
