#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/json/Node.h"

namespace app {

/// A number for runner output: rounded to 3 decimals so dumps are stable across machines;
/// whole values print without a fraction. Non-finite values print as null.
engine::json::NodePtr DumpNumber(double value);
/// The text of DumpNumber(value), appended to `out`.
void AppendDumpNumber(double value, std::string& out);

/// A cell as the dumps print it: [x, y].
engine::json::NodePtr DumpCell(engine::Int2 pos);

/// One compact JSON line of the runner, printed with the game's printer.
std::string DumpLine(const engine::json::Node& value);

}  // namespace app
