#pragma once

#include <string>
#include <string_view>

namespace app {

/// Minimal JSON text pieces for the runner's lines.
std::string JsonString(std::string_view text);
/// Rounded to 3 decimals, printed without trailing zeros ("1.5", "2", "-0.125").
std::string JsonNumber(double value);

}  // namespace app
