#pragma once

#include <optional>

#include "game/story/FightGameData.h"
#include "game/story/StoryBaseNode.h"

namespace game {

/// Asks for the scene `FightGameInfo.ScenePath` and finishes at once: its successors run
/// before the scene has loaded.
class SwitchSceneNode : public StoryBaseNode {
public:
    std::optional<FightGameData> FightGameInfo;

    void OnEnter() override;
};

}  // namespace game
