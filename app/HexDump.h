#pragma once

#include "engine/json/Node.h"

namespace app {

// Dump sections of the hex map (docs/runner.md).
engine::json::NodePtr CellsSection();
engine::json::NodePtr ActorsSection();
engine::json::NodePtr ItemsSection();
engine::json::NodePtr PlayerSection();
engine::json::NodePtr SwitchesSection();

}  // namespace app
