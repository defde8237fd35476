#pragma once

#include "engine/assets/TemplateRef.h"
#include "game/story/BaseEventNode.h"

namespace game {

/// After its enter events, makes a copy of `ResPrefab` at the scene root and finishes.
class LoadResNode : public BaseEventNode {
public:
    engine::TemplateRef ResPrefab;

protected:
    void OnEnterConditionMet() override;
};

}  // namespace game
