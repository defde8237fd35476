#pragma once

#include "engine/json/Node.h"

namespace engine::json {

/// Stands for a missing value: what lookups return for absent positions and keys. There is
/// one, shared (Node::empty()); printing a tree that holds it fails.
class EmptyNode final : public Node {
public:
    EmptyNode() : Node(Kind::NONE) { m_refs.store(1u << 30, std::memory_order_relaxed); }

    bool IsAny() const override { return false; }
};

}  // namespace engine::json
