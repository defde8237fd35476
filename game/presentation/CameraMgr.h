#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// The hex game's camera, its bounds and moves.
class CameraMgr : public game::BaseSingleton<CameraMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<CameraMgr>;
    CameraMgr() = default;
};

}  // namespace game
