#pragma once

#include "engine/core/Math.h"
#include "game/frame/BaseSingleton.h"

namespace game {

/// Executes numbered grid events at cells; the id's range picks the kind of action.
class GridEventMgr : public BaseSingleton<GridEventMgr> {
public:
    /// Fires the starter's StartEvents at cell (0, 0), in list order.
    void Init() override;
    void DoEvent(engine::Int2 pos, int eventId);

private:
    friend class BaseSingleton<GridEventMgr>;
    GridEventMgr() = default;
};

}  // namespace game
