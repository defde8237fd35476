#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// The player's resource amounts.
class ResourceMgr : public game::BaseSingleton<ResourceMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<ResourceMgr>;
    ResourceMgr() = default;
};

}  // namespace game
