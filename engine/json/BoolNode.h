/*
 * Wraps one bool as a JSON node.
 */
#pragma once

#include "engine/json/Node.h"

namespace engine::json {

class BoolNode final : public Node {
public:
    explicit BoolNode(bool value) : Node(Kind::BOOLEAN), b(value) {}

    Kind GetKind() const override { return Kind::BOOLEAN; }
    bool IsBool() const override { return true; }
    bool AsBool() const override { return b; }
    // Capitalized, so this text is not valid JSON, which spells them true and false.
    std::string ToString() const override { return b ? "True" : "False"; }

    bool b;
};

}  // namespace engine::json
