// Story and city guide graph files: any text loads as a graph, or as nothing, with error
// lines on the lines of their places; every connection the loader makes joins two nodes of
// the graph it built. Loaded against the default package, so paths resolve and node set-up
// reads the templates and clips they name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

#include "app/GameSession.h"
#include "engine/assets/Package.h"
#include "engine/graph/GraphLoader.h"
#include "fuzz/EveryKind.h"
#include "fuzz/FuzzSupport.h"

namespace {

void CheckPorts(const engine::NodeGraph& graph) {
    std::set<const engine::GraphNode*> nodes;
    for (const auto& n : graph.nodes) {
        if (!n->kind || n->graph != &graph) fuzz::Fail("a node without its kind or graph");
        nodes.insert(n.get());
    }
    for (const auto& n : graph.nodes)
        for (const engine::NodePort* out : n->Outputs())
            for (const engine::NodePort* to : out->connections)
                if (to->isOutput || !nodes.count(to->node))
                    fuzz::Fail("a connection leads out of the graph");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::KnowEveryKindQuietly();
        engine::Package::SetCurrent(engine::Package::Open(GREENHEX_DEFAULT_PACKAGE));
        if (!engine::Package::Current()) fuzz::Fail("no default package");
        app::InstallGraphLines();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<engine::NodeGraph> graph =
        engine::GraphLoader::Load(text, "Graph/Fuzz", [](const engine::GraphProblem& p) {
            if (p.line < 1) fuzz::Fail("a problem without a line");
            if (p.message.empty()) fuzz::Fail("a problem without a message");
        });
    if (graph) CheckPorts(*graph);
    return 0;
}
