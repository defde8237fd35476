#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// The building registry: placing, dragging, merging and repairing.
class BuildMgr : public game::BaseSingleton<BuildMgr> {
public:
    void Init() override;
    /// Whether taps on damaged buildings run their events (player events switch it).
    void SetDamagedEventEnable(bool enable) { DamagedEventEnable = enable; }
    bool DamagedEventEnable = true;

private:
    friend class game::BaseSingleton<BuildMgr>;
    BuildMgr() = default;
};

}  // namespace game
