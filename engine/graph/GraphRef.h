#pragma once

#include <string>

#include "engine/assets/FieldIO.h"

namespace engine {

/// A graph asset named by its resource path ("Graph/City_1"); empty when unset.
struct GraphRef {
    std::string path;

    bool empty() const { return path.empty(); }
    bool operator==(const GraphRef&) const = default;
};

template <>
struct FieldIO<GraphRef> {
    static std::string Type() { return "graph"; }
    static bool Read(const json::Node& n, GraphRef& out, LoadContext&) {
        return ReadValue(n, out.path);
    }
    static void Write(FieldWriter& w, const GraphRef& v) { w.String(v.path); }
};

}  // namespace engine
