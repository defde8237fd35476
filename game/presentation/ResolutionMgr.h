#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// Screen size and the screen-to-ground mapping.
class ResolutionMgr : public game::BaseSingleton<ResolutionMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<ResolutionMgr>;
    ResolutionMgr() = default;
};

}  // namespace game
