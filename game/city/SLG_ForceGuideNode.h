#pragma once

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

/// A full-screen guide; its button removes it and finishes the node.
class SLG_ForceGuideNode : public CityGuideNode {
public:
    engine::TemplateRef GuidePrefab;
    engine::Ref<engine::SceneObject> instantObject;

protected:
    void ResetRunTime() override { instantObject.Reset(); }
    bool TryStart() override;
};

}  // namespace game
