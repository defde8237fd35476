#pragma once

#include "engine/json/Node.h"

namespace engine::json {

/// A double. Its integer conversions truncate toward zero; values outside the target range
/// saturate and NaN gives 0 (a plain cast would be undefined there).
class NumberNode final : public Node {
public:
    explicit NumberNode(double value) : Node(Kind::DOUBLE), d(value) {}

    Kind GetKind() const override { return Kind::DOUBLE; }
    bool IsInt() const override { return true; }
    bool IsLong() const override { return true; }
    bool IsNumber() const override { return true; }
    int32_t AsInt() const override;
    int64_t AsLong() const override;
    double AsNumber() const override { return d; }
    /// The printer's 15-significant-digit form (0.1, 1E+20, NaN).
    std::string ToString() const override;

    double d;
};

}  // namespace engine::json
