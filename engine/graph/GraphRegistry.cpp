/*
 * Stores node and graph kinds in one process-wide table, searched in order by name. Registration
 * fills it through AddNode and AddGraph, and GraphLoader reads it through the Find methods.
 */
#include "engine/graph/GraphRegistry.h"

namespace engine {
namespace {
struct Kinds {
    std::vector<std::unique_ptr<NodeKind>> nodes;
    std::vector<GraphKind> graphs;
};

Kinds& State() {
    static Kinds kinds;
    return kinds;
}
}  // namespace

NodeKind& GraphRegistry::AddNode(std::string name, std::type_index type) {
    for (auto& k : State().nodes) {
        if (k->name != name) continue;
        // Registering again replaces the fields and ports.
        k->fields.clear();
        k->methods.clear();
        k->ports.clear();
        k->type = type;
        // The same object is reused, so kind pointers held by existing nodes stay valid.
        return *k;
    }
    NodeKind& kind = *State().nodes.emplace_back(std::make_unique<NodeKind>());
    kind.name = std::move(name);
    kind.type = type;
    return kind;
}

void GraphRegistry::AddGraph(std::string name, std::function<std::unique_ptr<NodeGraph>()> create) {
    for (auto& g : State().graphs) {
        if (g.name == name) {
            g.create = std::move(create);
            return;
        }
    }
    State().graphs.push_back({std::move(name), std::move(create)});
}

const NodeKind* GraphRegistry::FindNode(std::string_view name) {
    for (const auto& k : State().nodes)
        if (k->name == name) return k.get();
    return nullptr;
}

const GraphKind* GraphRegistry::FindGraph(std::string_view name) {
    // Graph kinds lie in the vector itself, so the pointer returned holds only until a new name is
    // added; node kinds are allocated singly and stay put.
    for (const auto& g : State().graphs)
        if (g.name == name) return &g;
    return nullptr;
}

const std::vector<std::unique_ptr<NodeKind>>& GraphRegistry::AllNodes() {
    return State().nodes;
}

// Node kinds are destroyed here, so a node made earlier must not use its kind pointer afterwards.
void GraphRegistry::Clear() {
    State().nodes.clear();
    State().graphs.clear();
}

}  // namespace engine
