/*
 * Passes the keyed operations of a table node to its Table, turning an absent key into empty() and
 * checking new values for cycles first.
 */
#include "engine/json/TableNode.h"

namespace engine::json {

void TableNode::Clear() {
    table.Clear();
}

const NodePtr& TableNode::Get(std::string_view key) const {
    const NodePtr* v = table.Find(key);
    return v ? *v : empty();
}

void TableNode::Set(std::string_view key, NodePtr value) {
    CheckNoCycle(value);
    table.Set(key, std::move(value));
}

bool TableNode::Remove(std::string_view key) {
    return table.Remove(key);
}

}  // namespace engine::json
