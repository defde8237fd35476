#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// The hex map: every cell, built from the map table.
class Hex_MapMgr : public game::BaseSingleton<Hex_MapMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<Hex_MapMgr>;
    Hex_MapMgr() = default;
};

}  // namespace game
