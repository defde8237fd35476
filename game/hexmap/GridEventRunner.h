#pragma once

#include "engine/core/Math.h"

namespace game {

/// Runs a grid event id at a cell, for the folders below the dispatcher (GridEventMgr, in
/// events, which acts on all of them): the map, its effects, the UI and the buildings start
/// events through `Link<GridEventRunner>::Get().DoEvent(cell, id)`.
class GridEventRunner {
public:
    static constexpr const char* kLinkName = "GridEventRunner";

    virtual ~GridEventRunner() = default;
    virtual void DoEvent(engine::Int2, int) {}
};

}  // namespace game
