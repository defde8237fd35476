#pragma once

#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

/// Lets the player drag one building onto another: a drop beside it puts the dragged one
/// back, a drop on it merges the two into a new building after the merge animation.
class SLG_CombineNode : public CityGuideNode {
public:
    int TargetId1 = 0;  // dragged
    int TargetId2 = 0;  // merged into
    std::string CombineAnimation;
    float AnimationDuration = 0;
    engine::TemplateRef CombineNewPrefab;
    int NewBuildId = 0;
    bool isPlayingAni = false;
    float AnimationTime = 0;
    engine::Ref<engine::SceneObject> Building1;
    engine::Ref<engine::SceneObject> Building2;
    engine::Ref<SceneEventListener2> BuildingListener1;

protected:
    void ResetRunTime() override;
    bool TryStart() override;
    void Tick(float time) override;

private:
    void OnDrop(SceneEventListener2* dragged);
};

}  // namespace game
