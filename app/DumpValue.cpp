#include "app/DumpValue.h"

#include <cmath>

#include "engine/json/Printer.h"

namespace app {

engine::json::NodePtr DumpNumber(double value) {
    using engine::json::Node;
    if (!std::isfinite(value)) return Node::NewNull();
    const double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 9e15)
        return Node::NewLong(static_cast<int64_t>(rounded));
    return Node::NewNumber(rounded);
}

std::string DumpLine(const engine::json::Node& value) {
    static engine::json::Printer printer;
    return printer.String(value).value_or("null") + "\n";
}

}  // namespace app
