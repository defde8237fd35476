/*
 * A number node over a 32-bit unsigned value, readable as a signed int only while the value fits.
 */
#pragma once

#include "engine/json/Node.h"

namespace engine::json {

class UIntNode final : public Node {
public:
    explicit UIntNode(uint32_t value) : Node(Kind::UINT), u(value) {}

    Kind GetKind() const override { return Kind::UINT; }
    bool IsInt() const override { return u <= 2147483647u; }
    bool IsUInt() const override { return true; }
    bool IsLong() const override { return true; }
    bool IsNumber() const override { return true; }
    int32_t AsInt() const override {
        // The same limit as IsInt: 2147483647 converts, while 2147483648 would turn negative in
        // the cast and goes to ConversionError.
        if (u > 2147483647u) ConversionError("INT");
        return static_cast<int32_t>(u);
    }
    uint32_t AsUInt() const override { return u; }
    int64_t AsLong() const override { return u; }
    double AsNumber() const override { return u; }
    std::string ToString() const override { return std::to_string(u); }

    uint32_t u;
};

}  // namespace engine::json
