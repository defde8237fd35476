#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/LoadContext.h"
#include "engine/graph/NodeGraph.h"

namespace engine {

/// One fault of a graph file: an error (the offending part is left out) or a warning.
struct GraphProblem {
    bool error = true;
    int line = 0;  // 1-based; 0 when unknown
    std::string message;
};

/// Builds graph assets from their JSON files:
///     {"kind": "StoryGraph", "nodes": [{"id": "a", "kind": "StartNode", "out": {"exit": ["b"]}},
///     ...]}
/// Every other key of a node sets the field of that name. Nodes are made in file order,
/// connections follow, then every node's Init runs in node order.
class GraphLoader {
public:
    using Where = LoadContext::Where;
    using LineIndex = std::function<int(const Where&)>;
    using LineIndexMaker = std::function<LineIndex(std::string_view text)>;
    using Sink = std::function<void(const GraphProblem&)>;

    /// How the lines of places are found (the app's index of JSON lines); without one
    /// problems have line 0. Made only when a file has a problem.
    static void SetLineIndexMaker(LineIndexMaker maker);

    /// The graph, or null when nothing loads (not JSON, not an object, a bad `kind` or
    /// `nodes`). Problems go to `sink`; `file` names the file in field messages.
    static std::unique_ptr<NodeGraph> Load(std::string_view text, std::string_view path,
                                           const Sink& sink);
};

/// The graph assets of the current package by resource path ("Graph/StoryGraph"), each
/// loaded once and kept, as an asset is; faults are logged once, as "FILE:LINE: message".
class GraphAssets {
public:
    /// Null (with an error line) when the path names no graph file or it does not load.
    static NodeGraph* Load(std::string_view path);
    /// Drops every loaded graph (a new package).
    static void Clear();
};

}  // namespace engine
