#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/json/ArrayNode.h"
#include "engine/json/NumberNode.h"
#include "engine/json/TableNode.h"

namespace fuzz {

/// Stops the run with a message: libFuzzer keeps the input that got here.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/// True when the tree holds NaN or an infinity (printed as words, not JSON).
inline bool HasNonFinite(const engine::json::Node& root) {
    using engine::json::Node;
    std::vector<const Node*> stack{&root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        switch (n->kind()) {
            case Node::Kind::DOUBLE:
                if (!std::isfinite(static_cast<const engine::json::NumberNode*>(n)->d)) return true;
                break;
            case Node::Kind::ARRAY:
                for (const auto& c : n->AsArray())
                    stack.push_back(c.get());
                break;
            case Node::Kind::TABLE:
                for (const auto& [key, value] : n->AsTable())
                    stack.push_back(value.get());
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace fuzz
