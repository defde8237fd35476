/*
 * A JSON null with no fields of its own; its text, null, is what Parser::Run reads back as
 * Kind::NULL_.
 */
#pragma once

#include "engine/json/Node.h"

namespace engine::json {

class NullNode final : public Node {
public:
    NullNode() : Node(Kind::NULL_) {}

    Kind GetKind() const override { return Kind::NULL_; }
    bool IsNull() const override { return true; }
    std::string ToString() const override { return "null"; }
};

}  // namespace engine::json
