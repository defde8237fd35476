/*
 * Keeps a node's ports and links them across nodes. m_ports owns the ports, while m_inputs and
 * m_outputs hold plain pointers to them in the order added; the lookups scan these lists and
 * return the first match.
 */
#include "engine/graph/GraphNode.h"

#include "engine/graph/NodeGraph.h"

namespace engine {

GraphNode::~GraphNode() = default;

NodePort* GraphNode::GetPort(std::string_view portName) const {
    for (const auto& p : m_ports)
        if (p->name == portName) return p.get();
    return nullptr;
}

NodePort* GraphNode::GetInputPort(std::string_view portName) const {
    for (NodePort* p : m_inputs)
        if (p->name == portName) return p;
    return nullptr;
}

NodePort* GraphNode::GetOutputPort(std::string_view portName) const {
    for (NodePort* p : m_outputs)
        if (p->name == portName) return p;
    return nullptr;
}

std::any GraphNode::GetValue(const NodePort&) {
    return {};
}

NodePort& GraphNode::AddPort(std::string portName, std::string fieldName, bool output) {
    auto port = std::make_unique<NodePort>();
    port->name = std::move(portName);
    port->fieldName = std::move(fieldName);
    port->isOutput = output;
    port->node = this;
    NodePort& made = *port;
    m_ports.push_back(std::move(port));
    (output ? m_outputs : m_inputs).push_back(&made);
    return made;
}

// Each end records the other, so a link can be followed both ways; calling this twice adds it
// twice.
void GraphNode::Connect(NodePort& from, NodePort& to) {
    from.connections.push_back(&to);
    to.connections.push_back(&from);
}

}  // namespace engine
