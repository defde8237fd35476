#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/graph/GraphNode.h"
#include "engine/graph/NodeGraph.h"

namespace engine {

/// A port a node kind declares. A dynamic list (`listField` set) gives one port per entry
/// of that list field, named after the field, a blank and the index ("exitList 0").
struct PortDecl {
    std::string name;
    bool output = false;
    std::string listField;
    std::function<std::size_t(const GraphNode&)> count;  // entries of the list field
};

/// A node kind that graph files can name: how to make one, its fields by name (owners are
/// the `GraphNode` base) and its ports in port order.
struct NodeKind : TypeInfo {
    std::function<std::unique_ptr<GraphNode>()> create;
    std::vector<PortDecl> ports;
};

/// A graph kind that graph files can name ("StoryGraph").
struct GraphKind {
    std::string name;
    std::function<std::unique_ptr<NodeGraph>()> create;
};

/// Declares the fields and ports of node kind `T`. Fields of a base class register on the
/// derived kind as they are (`.Field("EnterEvents", &BaseEventNode::EnterEvents)`).
template <class T>
class NodeKindBuilder {
public:
    explicit NodeKindBuilder(NodeKind& kind) : m_kind(kind), m_types(kind) {}

    template <class F, class C>
    NodeKindBuilder& Field(std::string name, F C::*member, std::string role = {}) {
        static_assert(std::is_base_of_v<C, T>);
        m_types.Field(std::move(name), static_cast<F T::*>(member), std::move(role));
        return *this;
    }
    NodeKindBuilder& Input(std::string name) { return AddPort(std::move(name), false); }
    NodeKindBuilder& Output(std::string name) { return AddPort(std::move(name), true); }
    /// A field holding a list, one output port per entry ("exitList 0", "exitList 1", ...).
    template <class R, class C>
    NodeKindBuilder& OutputList(std::string name, std::vector<R> C::*member) {
        Field(name, member);
        PortDecl port;
        port.name = name;
        port.output = true;
        port.listField = name;
        port.count = [member](const GraphNode& node) {
            return (static_cast<const T&>(node).*member).size();
        };
        m_kind.ports.push_back(std::move(port));
        return *this;
    }

private:
    NodeKindBuilder& AddPort(std::string name, bool output) {
        m_kind.ports.push_back({std::move(name), output, {}, {}});
        return *this;
    }

    NodeKind& m_kind;
    TypeBuilder<T, GraphNode> m_types;
};

/// Node and graph kinds by name. Kinds register at start-up from wherever they live (the
/// story, the city, the fight), before the first graph loads; registering a name again
/// replaces it:
///
///     GraphRegistry::RegisterNode<WaitNode>("WaitNode")
///         .Input("enter")
///         .Field("data", &WaitNode::data)
///         .Output("exit");
///
/// At run time `NodeFieldPointer<float>(node, "waitTime")` reads a field by name.
class GraphRegistry {
public:
    template <class T>
    static NodeKindBuilder<T> RegisterNode(std::string name) {
        static_assert(std::is_base_of_v<GraphNode, T>);
        NodeKind& kind = AddNode(std::move(name), typeid(T));
        kind.create = [] { return std::unique_ptr<GraphNode>(new T()); };
        return NodeKindBuilder<T>(kind);
    }
    template <class T>
    static void RegisterGraph(std::string name) {
        static_assert(std::is_base_of_v<NodeGraph, T>);
        AddGraph(std::move(name), [] { return std::unique_ptr<NodeGraph>(new T()); });
    }

    static const NodeKind* FindNode(std::string_view name);
    static const GraphKind* FindGraph(std::string_view name);
    static const std::vector<std::unique_ptr<NodeKind>>& AllNodes();
    static void Clear();

private:
    static NodeKind& AddNode(std::string name, std::type_index type);
    static void AddGraph(std::string name, std::function<std::unique_ptr<NodeGraph>()> create);
};

/// A field of a node by name, typed: null when its kind has no such field of type F.
template <class F>
F* NodeFieldPointer(GraphNode& node, std::string_view field) {
    const FieldInfo* f = node.kind ? node.kind->FindField(field) : nullptr;
    if (!f || f->valueType != typeid(F)) return nullptr;
    return static_cast<F*>(f->address(&node));
}

}  // namespace engine
