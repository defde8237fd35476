#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// Table-driven timelines and their events.
class TimelineMgr : public game::BaseSingleton<TimelineMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<TimelineMgr>;
    TimelineMgr() = default;
};

}  // namespace game
