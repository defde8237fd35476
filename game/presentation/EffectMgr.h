#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// Visual effects placed on cells for a set time.
class EffectMgr : public game::BaseSingleton<EffectMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<EffectMgr>;
    EffectMgr() = default;
};

}  // namespace game
