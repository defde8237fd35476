#pragma once

#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

/// Offers the upgrade on a building; once the player confirms it, plays the upgrade state
/// and, after its duration, puts the upgraded building in the old one's place.
class SLG_UpLevelNode : public CityGuideNode {
public:
    int TargetId = 0;
    std::string UpLevelAnimation;
    float AnimationDuration = 0;
    engine::TemplateRef TargetNewPrefab;
    bool isPlayingAni = false;
    float AnimationTime = 0;
    engine::Ref<engine::SceneObject> oldObject;
    engine::Ref<SceneEventListener2> eventListener;

protected:
    void ResetRunTime() override;
    bool TryStart() override;
    void Tick(float time) override;

private:
    void OnTap();
};

}  // namespace game
