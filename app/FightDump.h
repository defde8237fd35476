#pragma once

#include "engine/json/Node.h"

namespace app {

// The `fight` dump section (docs/runner.md): null without a fight GameManager.
engine::json::NodePtr FightSection();

}  // namespace app
