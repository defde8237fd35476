/*
 * Compares JSON trees and lists table keys, so tests can check structure and order besides values.
 * SameTree descends both trees together and stops at the first difference; KeyOrder covers one
 * table level.
 */
#pragma once

#include <cmath>
#include <string>

#include "engine/json/Node.h"
#include "engine/json/Table.h"

namespace testing_support {

/// Same shape, kinds, values and member order (NaN equals NaN).
inline bool SameTree(const engine::json::Node& a, const engine::json::Node& b) {
    using K = engine::json::Node::Kind;
    // Kinds must match exactly, so an INT 1 differs from a LONG 1, and the accessors below suit
    // both nodes.
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
        case K::NONE:
        case K::NULL_:
            return true;
        case K::BOOLEAN:
            return a.AsBool() == b.AsBool();
        case K::INT:
        case K::UINT:
        case K::LONG:
            return a.AsLong() == b.AsLong();
        case K::ULONG:
            return a.AsULong() == b.AsULong();
        case K::DOUBLE:
            return a.AsNumber() == b.AsNumber() ||
                   (std::isnan(a.AsNumber()) && std::isnan(b.AsNumber()));
        case K::STRING:
            return a.AsString() == b.AsString();
        case K::ARRAY: {
            if (a.Count() != b.Count()) return false;
            for (int i = 0; i < a.Count(); ++i)
                if (!SameTree(a[i], b[i])) return false;
            return true;
        }
        case K::TABLE: {
            if (a.Count() != b.Count()) return false;
            // Members are paired by position, so the same keys in another order differ. The equal
            // counts keep ib from running past the end.
            auto ib = b.AsTable().begin();
            for (const auto& [key, value] : a.AsTable()) {
                if (ib->key != key || !SameTree(*value, *ib->value)) return false;
                ++ib;
            }
            return true;
        }
    }
    return false;
}

/// Keys of a table in enumeration order, joined with commas.
inline std::string KeyOrder(const engine::json::Node& table) {
    // Keys enumerated as b, then a give "b,a"; an empty table gives "".
    std::string out;
    for (const auto& [key, value] : table.AsTable()) {
        if (!out.empty()) out += ",";
        out += key;
    }
    return out;
}

}  // namespace testing_support
