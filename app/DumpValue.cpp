/*
 * Turns numbers, cells and whole nodes into dump output. DumpNumber and AppendDumpNumber make the
 * same choices through the same helpers, one as a node and one as text, so a change to either
 * belongs in both.
 */
#include "app/DumpValue.h"

#include <charconv>
#include <cmath>

#include "engine/json/Printer.h"

namespace app {

namespace {
// 1.23456 becomes 1234.56, then 1235, then 1.235.
double Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}
bool IsWhole(double rounded) {
    // Below 9e15 a double holds whole numbers exactly and the cast to int64_t cannot overflow.
    // -0.0004 rounds to -0.0, passes here and prints as 0.
    return rounded == std::floor(rounded) && std::fabs(rounded) < 9e15;
}
}  // namespace

engine::json::NodePtr DumpCell(engine::Int2 pos) {
    using engine::json::Node;
    return Node::NewArray({Node::NewInt(pos.x), Node::NewInt(pos.y)});
}

engine::json::NodePtr DumpNumber(double value) {
    using engine::json::Node;
    if (!std::isfinite(value)) return Node::NewNull();
    const double rounded = Rounded(value);
    if (IsWhole(rounded)) return Node::NewLong(static_cast<int64_t>(rounded));
    return Node::NewNumber(rounded);
}

void AppendDumpNumber(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const double rounded = Rounded(value);
    if (IsWhole(rounded)) {
        // The longest int64_t takes 20 characters with its sign, so to_chars always has room.
        char digits[24];
        out.append(
            digits,
            std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(rounded)).ptr);
        return;
    }
    out += engine::json::Printer::NumberText(rounded);
}

std::string DumpLine(const engine::json::Node& value) {
    static engine::json::Printer printer;
    return printer.String(value).value_or("null") + "\n";
}

}  // namespace app
