#pragma once

#include "engine/json/Node.h"

namespace engine::json {

/// Text in UTF-8.
class StringNode final : public Node {
public:
    explicit StringNode(std::string value) : Node(Kind::STRING), s(std::move(value)) {}

    Kind GetKind() const override { return Kind::STRING; }
    bool IsString() const override { return true; }
    const std::string& AsString() const override { return s; }
    std::string ToString() const override { return s; }

    std::string s;
};

}  // namespace engine::json
