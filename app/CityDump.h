#pragma once

#include "engine/json/Node.h"

namespace app {

/// The `city` dump section (docs/runner.md): null without an SLG_Ground.
engine::json::NodePtr CitySection();

}  // namespace app
