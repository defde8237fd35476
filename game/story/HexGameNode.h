#pragma once

#include "game/story/StoryBaseNode.h"

namespace game {

/// Starts the hex game: enables the HexGameStarter of the object "GameStarter". It never
/// finishes.
class HexGameNode : public StoryBaseNode {
public:
    void OnEnter() override;
};

}  // namespace game
