#pragma once

#include "engine/json/Node.h"

namespace engine::json {

class ArrayNode final : public Node {
public:
    ArrayNode() : Node(Kind::ARRAY) {}
    explicit ArrayNode(List items) : Node(Kind::ARRAY), list(std::move(items)) {}

    using Node::Get;
    using Node::Remove;
    using Node::Set;

    Kind GetKind() const override { return Kind::ARRAY; }
    bool IsArray() const override { return true; }
    List& AsArray() override { return list; }
    void Clear() override;
    int Count() const override { return static_cast<int>(list.size()); }
    const NodePtr& Get(int index) const override;
    void Set(int index, NodePtr value) override;
    /// Closes the gap; positions at or past the end are ignored, negative ones raise.
    void Remove(int index) override;
    std::string ToString() const override { return "ArrayNode"; }

    List list;
};

}  // namespace engine::json
