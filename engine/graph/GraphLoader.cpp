/*
 * Turns the JSON text of a graph into a linked NodeGraph and keeps one result per path.
 * GraphLoader::Load parses, settles the graph kind, then makes nodes, adds ports and links them in
 * separate passes, because a link may name a later node and the length of a port list depends on a
 * field already read. A bad root, kind or node list ends the load with null, while faults further
 * in cost just the part concerned. Problems pass through Reporter to the caller's sink, which
 * GraphAssets::Load turns into log lines.
 */
#include "engine/graph/GraphLoader.h"

#include <map>
#include <unordered_map>

#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/graph/GraphRegistry.h"
#include "engine/json/Parser.h"

namespace engine {
namespace {

// The maker is built on first use and stays empty until SetLineIndexMaker is called, which is why
// Reporter tests it before calling it.
GraphLoader::LineIndexMaker& LineMaker() {
    static GraphLoader::LineIndexMaker maker;
    return maker;
}

int LineAt(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Reports problems on the line of their place; the line index is made at the first one.
class Reporter {
public:
    Reporter(std::string_view text, const GraphLoader::Sink& sink) : m_text(text), m_sink(sink) {}

    void Error(const GraphLoader::Where& where, std::string message) {
        Report(true, where, std::move(message));
    }
    void Report(bool error, const GraphLoader::Where& where, std::string message) {
        // With an empty sink nothing is reported, and no line index is made either.
        if (!m_sink) return;
        if (!m_index && LineMaker()) m_index = LineMaker()(m_text);
        m_sink({error, m_index ? m_index(where) : 0, std::move(message)});
    }
    // For faults whose line is known without an index, such as text that did not parse and so has
    // no places to look up.
    void ReportAt(bool error, int line, std::string message) {
        if (m_sink) m_sink({error, line, std::move(message)});
    }

private:
    std::string_view m_text;
    // Held by reference, so the sink must outlive the reporter; in Load both last for the call.
    const GraphLoader::Sink& m_sink;
    GraphLoader::LineIndex m_index;
};

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Load handles these keys itself and the field loop skips them, so a field registered under one of
// these names is not set from a file.
constexpr std::string_view kNodeKeys[] = {"id", "kind", "name", "out"};

bool IsNodeKey(std::string_view key) {
    for (std::string_view k : kNodeKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

void GraphLoader::SetLineIndexMaker(LineIndexMaker maker) {
    LineMaker() = std::move(maker);
}

std::unique_ptr<NodeGraph> GraphLoader::Load(std::string_view text, std::string_view path,
                                             const Sink& sink) {
    Reporter report(text, sink);
    json::Parser parser;
    const json::NodePtr root = parser.Load(text);
    if (!root) {
        report.ReportAt(true, LineAt(text, parser.ErrorOffset()),
                        std::string("not JSON: ") + parser.ErrorReason());
        return nullptr;
    }
    if (!root->IsTable()) {
        report.ReportAt(true, 1, "a graph file holds one object");
        return nullptr;
    }
    const json::Node* kindNode = root->Find("kind");
    std::string kindName;
    if (!kindNode || !ReadValue(*kindNode, kindName)) {
        report.Error({}, "a graph needs a \"kind\" (StoryGraph, SLG_Graph)");
        return nullptr;
    }
    const GraphKind* graphKind = GraphRegistry::FindGraph(kindName);
    if (!graphKind) {
        report.Error({"kind"}, "unknown graph kind " + Quoted(kindName));
        return nullptr;
    }
    const json::Node* list = root->Find("nodes");
    if (!list || !list->IsArray()) {
        // Without a "nodes" key there is no such place to look up, so the fault is put on "kind",
        // which is known to exist by now.
        report.Error({list ? "nodes" : "kind"}, "a graph needs a \"nodes\" list");
        return nullptr;
    }
    // A stray key at the top is reported as an error, yet loading goes on.
    for (const auto& entry : root->AsTable())
        if (entry.key != "kind" && entry.key != "nodes")
            report.Error({std::string(entry.key)}, "unknown key " + Quoted(entry.key));

    std::unique_ptr<NodeGraph> graph = graphKind->create();
    graph->kind = kindName;
    graph->path = std::string(path);
    const std::string file = graph->path + ".json";

    // Nodes and their fields, in file order; the file item of each made node.
    std::vector<std::pair<const json::Node*, std::size_t>> items;
    // Finds nodes by id for the linking pass. Each node is its own heap object, so these pointers
    // hold while graph->nodes takes ownership and grows.
    std::unordered_map<std::string, GraphNode*> byId;
    const auto& nodes = list->AsArray();
    byId.reserve(nodes.size());
    items.reserve(nodes.size());
    graph->nodes.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const json::Node& item = *nodes[i];
        const std::string index = std::to_string(i);
        if (!item.IsTable()) {
            report.Error({"nodes", index}, "a node is an object");
            continue;
        }
        std::string id;
        const json::Node* idNode = item.Find("id");
        if (!idNode || !ReadValue(*idNode, id) || id.empty()) {
            report.Error({"nodes", index}, "a node needs an \"id\"; it is left out");
            continue;
        }
        // The first node with an id keeps it, so connections to that id reach the first one.
        if (byId.count(id)) {
            report.Error({"nodes", index, "id"}, "repeated id " + Quoted(id) + "; it is left out");
            continue;
        }
        std::string nodeKindName;
        const json::Node* nodeKindNode = item.Find("kind");
        const NodeKind* nodeKind = nullptr;
        if (nodeKindNode && ReadValue(*nodeKindNode, nodeKindName))
            nodeKind = GraphRegistry::FindNode(nodeKindName);
        if (!nodeKind) {
            report.Error({"nodes", index, nodeKindNode ? "kind" : "id"},
                         nodeKindNode ? "unknown node kind " + Quoted(nodeKindName) + " of node " +
                                            Quoted(id) + "; it is left out"
                                      : "node " + Quoted(id) + " needs a \"kind\"; it is left out");
            continue;
        }
        std::unique_ptr<GraphNode> node = nodeKind->create();
        node->graph = graph.get();
        node->id = id;
        node->kind = nodeKind;
        node->name = id;
        if (const json::Node* nameNode = item.Find("name");
            nameNode && !ReadValue(*nameNode, node->name))
            report.Error({"nodes", index, "name"}, "the name of node " + Quoted(id) + " is text");
        for (const auto& entry : item.AsTable()) {
            if (IsNodeKey(entry.key)) continue;
            const Where where{"nodes", index, std::string(entry.key)};
            const FieldInfo* field = nodeKind->FindField(entry.key);
            // A field registered without a read function counts as missing too.
            if (!field || !field->read) {
                report.Error(where, nodeKindName + " has no field " + Quoted(entry.key));
                continue;
            }
            LoadContext ctx{file};
            ctx.SetQuiet(true);
            // Set once the reader has reported an error of its own, so that the general "expected"
            // message below is not added to it. A warning does not set it.
            bool nested = false;
            // The inner place is dropped: whatever the reader reports about a value is put on the
            // key of the whole field.
            ctx.SetSink([&](bool error, const Where&, std::string_view message) {
                nested = nested || error;
                report.Report(error, where, std::string(message));
            });
            if (!field->read(&*node, *entry.value, ctx) && !nested)
                report.Error(where, nodeKindName + "." + std::string(entry.key) + ": expected " +
                                        field->type);
            // ctx and the locals its sink refers to end with this pass of the loop, so the fixups
            // have to run here.
            ctx.RunFixups();
        }
        // Reached only when the checks above have passed, so a connection to a node that was left
        // out is later reported as naming no node.
        byId.emplace(id, node.get());
        // Pushed in step with graph->nodes, so one index serves both in the linking pass. The
        // pointer leads into the tree held by root, which lives until Load returns.
        items.emplace_back(&item, i);
        graph->nodes.push_back(std::move(node));
    }

    // Ports, then connections: a dynamic list's ports exist once its field is read.
    for (auto& node : graph->nodes)
        for (const PortDecl& decl : node->kind->ports) {
            if (decl.listField.empty()) {
                node->AddPort(decl.name, decl.name, decl.output);
                continue;
            }
            // A list declaration without a count function gives no ports. For a list "exitList" of
            // two entries n is 2, and the ports are "exitList 0" and "exitList 1", both with the
            // field name "exitList".
            const std::size_t n = decl.count ? decl.count(*node) : 0;
            for (std::size_t k = 0; k < n; ++k)
                node->AddPort(decl.name + " " + std::to_string(k), decl.name, decl.output);
        }
    for (std::size_t i = 0; i < graph->nodes.size(); ++i) {
        GraphNode& node = *graph->nodes[i];
        const json::Node* out = items[i].first->Find("out");
        if (!out) continue;
        // The position in the file, not in graph->nodes: if the second of three entries was left
        // out, i = 1 has the file index 2.
        const std::string index = std::to_string(items[i].second);
        if (!out->IsTable()) {
            report.Error({"nodes", index, "out"}, "\"out\" maps port names to lists of node ids");
            continue;
        }
        for (const auto& entry : out->AsTable()) {
            const Where where{"nodes", index, "out", std::string(entry.key)};
            NodePort* from = node.GetOutputPort(entry.key);
            if (!from) {
                report.Error(where, node.kind->name + " node " + Quoted(node.id) +
                                        " has no output port " + Quoted(entry.key));
                continue;
            }
            if (!entry.value->IsArray()) {
                report.Error(where, "a port's connections are a list of node ids");
                continue;
            }
            std::size_t k = 0;
            for (const json::NodePtr& target : entry.value->AsArray()) {
                Where at = where;
                // k also counts entries that fail, so the place matches the file: the second id
                // under "exit" of node 0 is at nodes, 0, out, exit, 1.
                at.push_back(std::to_string(k++));
                std::string targetId;
                if (!ReadValue(*target, targetId)) {
                    report.Error(at, "a connection names a node id");
                    continue;
                }
                const auto found = byId.find(targetId);
                if (found == byId.end()) {
                    report.Error(at, "connection to " + Quoted(targetId) + ", which names no node");
                    continue;
                }
                // The file names just the target node, so its port is chosen here: "enter" if it
                // has one, otherwise its first input in port order.
                NodePort* to = found->second->GetInputPort("enter");
                if (!to && !found->second->Inputs().empty()) to = found->second->Inputs().front();
                if (!to) {
                    report.Error(at, "node " + Quoted(targetId) + " (" + found->second->kind->name +
                                         ") has no input port");
                    continue;
                }
                // Links are made in list order, and an id listed twice is linked twice.
                GraphNode::Connect(*from, *to);
            }
        }
    }
    // Init comes last so that it can follow connections to other nodes, whose fields and ports are
    // complete by then.
    for (auto& node : graph->nodes)
        node->Init();
    return graph;
}

namespace {
struct Assets {
    // A null value marks a path that did not load. The transparent comparison lets find take a
    // string_view without building a string.
    std::map<std::string, std::unique_ptr<NodeGraph>, std::less<>> loaded;
};

Assets& Cache() {
    return EngineContext::Part<Assets>(ResetStage::Services, PartLife::UntilReset);
}
}  // namespace

NodeGraph* GraphAssets::Load(std::string_view path) {
    Assets& cache = Cache();
    // A stored null is returned as well, so a path that failed is neither tried nor logged again
    // until the cache is dropped.
    if (const auto it = cache.loaded.find(path); it != cache.loaded.end()) return it->second.get();
    std::unique_ptr<NodeGraph> graph;
    const Package* package = Package::Current();
    constexpr std::string_view kJson[] = {".json"};
    const auto text = package ? package->LoadText(path, kJson) : std::nullopt;
    if (!package) Log::Error("graph " + std::string(path) + ": no package");
    if (text) {
        const std::string file = std::string(path) + ".json";
        graph = GraphLoader::Load(*text, path, [&](const GraphProblem& p) {
            const std::string line = file + ":" + std::to_string(p.line) + ": " + p.message;
            if (p.error)
                Log::Error(line);
            else
                Log::Warning(line);
        });
    }
    // The address is taken before the move empties graph; from then on the cache owns the object.
    NodeGraph* made = graph.get();
    cache.loaded.emplace(std::string(path), std::move(graph));
    return made;
}

// The graphs belong to the cache, so pointers that Load returned must not be used after this.
void GraphAssets::Clear() {
    EngineContext::Drop<Assets>();
}

}  // namespace engine
