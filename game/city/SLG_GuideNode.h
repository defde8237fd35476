#pragma once

#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

/// A guide panel over a building (by id and, optionally, object name); either button of
/// its bar finishes the node. Without such a building the panel shows unanchored.
class SLG_GuideNode : public CityGuideNode {
public:
    int TargetId = 0;
    std::string ObjectName;
    engine::TemplateRef GuidePrefab;
    engine::Ref<engine::SceneObject> instantObject;

protected:
    void ResetRunTime() override { instantObject.Reset(); }
    bool TryStart() override;
};

}  // namespace game
