#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graph/NodePort.h"

namespace engine {

class NodeGraph;
struct NodeKind;

/// A node of a graph asset: its graph, its id and asset name, the kind it was made as and
/// its ports in the library's port order (declaration order; a dynamic list's ports in
/// index order where the list is declared). Kinds derive from it and register with
/// GraphRegistry; the loader calls Init once per node when the graph file loads.
class GraphNode {
public:
    virtual ~GraphNode();
    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;

    NodeGraph* graph = nullptr;
    std::string id;
    std::string name;  // the asset's name; the id when the file gives none
    int line = 0;      // line of the node in its file, 0 when unknown
    const NodeKind* kind = nullptr;

    /// A port by exact name; null when the node has none.
    NodePort* GetPort(std::string_view portName) const;
    NodePort* GetInputPort(std::string_view portName) const;
    NodePort* GetOutputPort(std::string_view portName) const;
    const std::vector<NodePort*>& Outputs() const { return m_outputs; }
    const std::vector<NodePort*>& Inputs() const { return m_inputs; }

    /// The value an output port yields; nothing unless a kind says otherwise.
    virtual std::any GetValue(const NodePort& port);
    /// How the node prints: its asset name.
    virtual std::string ToString() const { return name; }

    /// Adds a port at the end of the port order (the loader does this from the kind's
    /// declarations; tests and tools may build nodes by hand).
    NodePort& AddPort(std::string portName, std::string fieldName, bool output);
    /// Connects an output port of this node to an input port of another.
    static void Connect(NodePort& from, NodePort& to);

protected:
    GraphNode() = default;
    /// The library's initialisation hook, run once when the graph file loads.
    virtual void Init() {}

private:
    friend class GraphLoader;

    std::vector<std::unique_ptr<NodePort>> m_ports;
    std::vector<NodePort*> m_outputs;
    std::vector<NodePort*> m_inputs;
};

}  // namespace engine
