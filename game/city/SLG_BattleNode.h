#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

/// Offers the battle on a building; once confirmed, plays the battle state and finishes
/// after its duration.
class SLG_BattleNode : public CityGuideNode {
public:
    int TargetId = 0;
    std::string BattleAnimation;
    float AnimationDuration = 0;
    bool isPlayingAni = false;
    engine::Ref<engine::SceneObject> oldObject;
    engine::Ref<SceneEventListener2> eventListener;
    float AnimationTime = 0;

protected:
    void ResetRunTime() override;
    bool TryStart() override;
    void Tick(float time) override;

private:
    void OnTap();
};

}  // namespace game
