#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// The building registry: placing, dragging, merging and repairing.
class BuildMgr : public game::BaseSingleton<BuildMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<BuildMgr>;
    BuildMgr() = default;
};

}  // namespace game
