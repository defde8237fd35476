#pragma once

#include <string>
#include <vector>

namespace engine {

class GraphNode;

/// A named port of a graph node. An output port lists the input ports it leads to, an
/// input port the output ports that lead to it, both in connection order.
struct NodePort {
    std::string name;       // "exit", "exitList 0"
    std::string fieldName;  // the declaring field: "exit", "exitList"
    bool isOutput = false;
    GraphNode* node = nullptr;  // the owner
    std::vector<NodePort*> connections;

    bool IsConnected() const { return !connections.empty(); }
};

}  // namespace engine
