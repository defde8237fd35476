/*
 * Gives an array node access by position: reads outside the list yield the shared empty value,
 * while writes past the end pad it with nulls.
 */
#include "engine/json/ArrayNode.h"

namespace engine::json {

void ArrayNode::Clear() {
    list.clear();
}

const NodePtr& ArrayNode::Get(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return empty();
    return list[static_cast<size_t>(index)];
}

void ArrayNode::Set(int index, NodePtr value) {
    if (index < 0) throw JsonError(JsonError::Code::OutOfRange, "negative array position");
    // Checked before the list grows, so a refused value leaves it unchanged.
    CheckNoCycle(value);
    const auto at = static_cast<size_t>(index);
    // Setting position 4 of a two-item list adds three nulls, then replaces the last.
    while (list.size() <= at)
        list.push_back(NewNull());
    list.Assign(at, value ? std::move(value) : NodePtr(empty()));
}

void ArrayNode::Remove(int index) {
    if (index < 0) throw JsonError(JsonError::Code::OutOfRange, "negative array position");
    if (static_cast<size_t>(index) >= list.size()) return;
    list.Erase(static_cast<size_t>(index));
}

}  // namespace engine::json
