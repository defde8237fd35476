#pragma once

#include <string>

#include "engine/json/Node.h"

namespace app {

/// A number for runner output: rounded to 3 decimals so dumps are stable across machines;
/// whole values print without a fraction. Non-finite values print as null.
engine::json::NodePtr DumpNumber(double value);

/// One compact JSON line of the runner, printed with the game's printer.
std::string DumpLine(const engine::json::Node& value);

}  // namespace app
