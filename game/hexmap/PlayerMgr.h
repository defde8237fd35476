#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// The player marker and its moves between cells.
class PlayerMgr : public game::BaseSingleton<PlayerMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<PlayerMgr>;
    PlayerMgr() = default;
};

}  // namespace game
