#pragma once

#include "game/frame/HexGameSteps.h"

namespace game {

/// The hex game's start-up and frame, for HexGameStarter: the managers in the order later
/// steps rely on (docs/game.md lists it and why).
class HexGameStartup : public HexGameSteps {
public:
    void Awake(HexGameStarter& starter) override;
    void Start(HexGameStarter& starter) override;
    void Update(HexGameStarter& starter) override;
    void CGPlayComplete(HexGameStarter& starter) override;
};

}  // namespace game
