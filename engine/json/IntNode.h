/*
 * Wraps a signed 32-bit integer as a JSON node that also converts to wider and, when it fits,
 * unsigned types.
 */
#pragma once

#include "engine/json/Node.h"

namespace engine::json {

class IntNode final : public Node {
public:
    explicit IntNode(int32_t value) : Node(Kind::INT), i(value) {}

    Kind GetKind() const override { return Kind::INT; }
    bool IsInt() const override { return true; }
    // 5 counts as unsigned; -5 does not and makes AsUInt raise.
    bool IsUInt() const override { return i >= 0; }
    bool IsLong() const override { return true; }
    bool IsNumber() const override { return true; }
    int32_t AsInt() const override { return i; }
    uint32_t AsUInt() const override {
        if (i < 0) ConversionError("UINT");
        return static_cast<uint32_t>(i);
    }
    int64_t AsLong() const override { return i; }
    // Exact, since a double holds every 32-bit integer.
    double AsNumber() const override { return i; }
    std::string ToString() const override { return std::to_string(i); }

    int32_t i;
};

}  // namespace engine::json
