#pragma once

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

class CommonBuildingUI;

/// A guide panel over the building of TargetId; either button of its bar finishes it.
class SLG_WeakGuideNode : public CityGuideNode {
public:
    int TargetId = 0;
    engine::TemplateRef GuidePrefab;
    engine::Ref<engine::SceneObject> instantObject;
    engine::Ref<CommonBuildingUI> uiSetter;

protected:
    void ResetRunTime() override;
    bool TryStart() override;
};

}  // namespace game
