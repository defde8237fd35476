#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// Named UI panels: opening and closing.
class UIMgr : public game::BaseSingleton<UIMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<UIMgr>;
    UIMgr() = default;
};

}  // namespace game
