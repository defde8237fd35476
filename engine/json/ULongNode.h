/*
 * A number node over a 64-bit unsigned value, with a clamped signed reading.
 */
#pragma once

#include <limits>

#include "engine/json/Node.h"

namespace engine::json {

class ULongNode final : public Node {
public:
    explicit ULongNode(uint64_t value) : Node(Kind::ULONG), ul(value) {}

    Kind GetKind() const override { return Kind::ULONG; }
    bool IsULong() const override { return true; }
    bool IsNumber() const override { return true; }
    /// Values above the largest signed 64-bit value give that value.
    int64_t AsLong() const override {
        constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
        // Compared as unsigned, so 9223372036854775808 gives 9223372036854775807 instead of a
        // negative number.
        return static_cast<int64_t>(ul > kMax ? kMax : ul);
    }
    uint64_t AsULong() const override { return ul; }
    // A double holds 53 significant bits, so values above 2^53 may be rounded.
    double AsNumber() const override { return static_cast<double>(ul); }
    std::string ToString() const override { return std::to_string(ul); }

    uint64_t ul;
};

}  // namespace engine::json
