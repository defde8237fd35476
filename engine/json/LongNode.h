/*
 * Wraps a signed 64-bit integer as a JSON node.
 */
#pragma once

#include "engine/json/Node.h"

namespace engine::json {

class LongNode final : public Node {
public:
    explicit LongNode(int64_t value) : Node(Kind::LONG), l(value) {}

    Kind GetKind() const override { return Kind::LONG; }
    bool IsLong() const override { return true; }
    bool IsNumber() const override { return true; }
    int64_t AsLong() const override { return l; }
    // Rounds when the value needs more than 53 bits: 9007199254740993 gives 9007199254740992.
    double AsNumber() const override { return static_cast<double>(l); }
    std::string ToString() const override { return std::to_string(l); }

    int64_t l;
};

}  // namespace engine::json
