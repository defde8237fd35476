/*
 * Finds a graph's nodes by id in a linear scan, first match winning.
 */
#include "engine/graph/NodeGraph.h"

namespace engine {

NodeGraph::~NodeGraph() = default;

GraphNode* NodeGraph::FindNode(std::string_view nodeId) const {
    for (const auto& n : nodes)
        if (n->id == nodeId) return n.get();
    return nullptr;
}

}  // namespace engine
