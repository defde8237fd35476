#pragma once

#include "game/frame/GameEvent.h"
#include "game/story/StoryBaseNode.h"

namespace game {

/// Hands over to the fight presentation and finishes when FightGame_End arrives.
class FightGameNode : public StoryBaseNode {
public:
    void OnEnter() override;
    void OnFightGameEnd(int result);

private:
    FGEventDelegate<GameEvent::FightGame_End> Listener() {
        return FGEventDelegate<GameEvent::FightGame_End>::Of<&FightGameNode::OnFightGameEnd>(this);
    }
};

}  // namespace game
