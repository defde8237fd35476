/*
 * Wraps a Table as a JSON node, so that code holding a Node reaches the members through virtual
 * calls.
 */
#pragma once

#include "engine/json/Node.h"
#include "engine/json/Table.h"

namespace engine::json {

class TableNode final : public Node {
public:
    TableNode() : Node(Kind::TABLE) {}
    // Table has no copy constructor, so a caller must move its table in or pass a temporary.
    explicit TableNode(Table members) : Node(Kind::TABLE), table(std::move(members)) {}

    using Node::Get;
    using Node::Remove;
    using Node::Set;

    Kind GetKind() const override { return Kind::TABLE; }
    bool IsTable() const override { return true; }
    Table& AsTable() override { return table; }
    void Clear() override;
    int Count() const override { return table.Count(); }
    const NodePtr& Get(std::string_view key) const override;
    void Set(std::string_view key, NodePtr value) override;
    bool Remove(std::string_view key) override;
    std::string ToString() const override { return "TableNode"; }

    Table table;
};

}  // namespace engine::json
