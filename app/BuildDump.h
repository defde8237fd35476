#pragma once

#include "engine/json/Node.h"

namespace app {

// Dump sections of the buildings and the placement preview (docs/runner.md).
engine::json::NodePtr BuildingsSection();
engine::json::NodePtr DragSection();
engine::json::NodePtr MasksSection();
engine::json::NodePtr PreviewSection();

}  // namespace app
