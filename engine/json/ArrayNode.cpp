#include "engine/json/ArrayNode.h"

namespace engine::json {

// Children live apart in memory: ask for a few ahead while releasing this one.
ArrayNode::~ArrayNode() {
    constexpr size_t kAhead = 6;
    NodePtr* items = list.data();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(items[i + kAhead].get(), 1);
        items[i].reset();
    }
}

void ArrayNode::Clear() {
    List old;
    old.swap(list);
}

const NodePtr& ArrayNode::Get(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return empty();
    return list[static_cast<size_t>(index)];
}

void ArrayNode::Set(int index, NodePtr value) {
    if (index < 0) throw JsonError(JsonError::Code::OutOfRange, "negative array position");
    CheckNoCycle(value);
    const auto at = static_cast<size_t>(index);
    while (list.size() <= at)
        list.push_back(NewNull());
    list[at] = value ? std::move(value) : empty();
}

void ArrayNode::Remove(int index) {
    if (index < 0) throw JsonError(JsonError::Code::OutOfRange, "negative array position");
    if (static_cast<size_t>(index) >= list.size()) return;
    NodePtr old = std::move(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
}

}  // namespace engine::json
