#pragma once

#include "engine/core/Math.h"
#include "engine/json/Node.h"

namespace app {

/// A cell as [x, y].
engine::json::NodePtr Cell(engine::Int2 pos);

// Dump sections of the hex map (docs/runner.md).
engine::json::NodePtr CellsSection();
engine::json::NodePtr ActorsSection();
engine::json::NodePtr ItemsSection();
engine::json::NodePtr PlayerSection();
engine::json::NodePtr SwitchesSection();

}  // namespace app
