#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graph/GraphNode.h"

namespace engine {

/// A graph asset: its kind, its resource path and its nodes in file order.
class NodeGraph {
public:
    NodeGraph() = default;
    virtual ~NodeGraph();
    NodeGraph(const NodeGraph&) = delete;
    NodeGraph& operator=(const NodeGraph&) = delete;

    std::string kind;
    std::string path;  // resource path, without ".json"
    std::vector<std::unique_ptr<GraphNode>> nodes;

    GraphNode* FindNode(std::string_view id) const;
};

}  // namespace engine
