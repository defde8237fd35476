// The story engine: a tick of a graph with 1,000 running nodes, the load of a graph file of
// 5,000 nodes, and the entry of a chain of 10,000 nodes that finish inside their entries.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/graph/GraphLoader.h"
#include "game/story/StoryComponents.h"
#include "game/story/StoryGraph.h"

namespace {

// The finish log lines go nowhere, as in a game whose log nobody reads.
struct Quiet {
    Quiet() : token(engine::Log::Subscribe([](const engine::LogMessage&) {})) {
        game::RegisterStoryComponents();
    }
    ~Quiet() {
        engine::Log::Unsubscribe(token);
        engine::EngineContext::Reset();
    }
    int token;
};

std::string Node(const std::string& id, const std::string& kind, const std::string& fields,
                 const std::string& next) {
    std::string n = R"({"id": ")" + id + R"(", "kind": ")" + kind + "\"" + fields;
    if (!next.empty()) n += R"(, "out": {"exit": [")" + next + "\"]}";
    return n + "}";
}

// A start node fanning out to `waits` wait nodes that never end, and `talks` talk nodes
// waiting for an event that never comes.
std::string FanGraph(int waits, int talks) {
    std::string out;
    for (int i = 0; i < waits; ++i)
        out += (i ? ", \"w" : "\"w") + std::to_string(i) + "\"";
    for (int i = 0; i < talks; ++i)
        out += ", \"t" + std::to_string(i) + "\"";
    std::string nodes = R"({"id": "s", "kind": "StartNode", "out": {"exit": [)" + out + "]}}";
    for (int i = 0; i < waits; ++i)
        nodes +=
            ", " + Node("w" + std::to_string(i), "WaitNode", R"(, "data": {"waitTime": 1e9})", "");
    for (int i = 0; i < talks; ++i)
        nodes +=
            ", " + Node("t" + std::to_string(i), "TalkNode",
                        R"(, "EnterEvents": ["never"], "talkContext": "UIPrefab/Story/X")", "");
    return R"({"kind": "StoryGraph", "nodes": [)" + nodes + "]}";
}

std::unique_ptr<game::StoryGraph> Load(const std::string& text) {
    return std::unique_ptr<game::StoryGraph>(static_cast<game::StoryGraph*>(
        engine::GraphLoader::Load(text, "Graph/Bench", {}).release()));
}

void BM_TickOf1000RunningNodes(benchmark::State& state) {
    Quiet quiet;
    const auto graph = Load(FanGraph(900, 100));
    graph->StartPlay();
    if (graph->runningNodeList.size() != 1000) state.SkipWithError("not 1,000 running");
    for (auto _ : state)
        graph->UpdateNode(1.0f / 60.0f);
}
BENCHMARK(BM_TickOf1000RunningNodes)->Unit(benchmark::kMicrosecond);

void BM_LoadOf5000Nodes(benchmark::State& state) {
    Quiet quiet;
    // A chain of waits, talks and choices, as a long story has them.
    std::string nodes = Node("s", "StartNode", "", "n0");
    for (int i = 0; i < 5000 - 1; ++i) {
        const std::string id = "n" + std::to_string(i), next = "n" + std::to_string(i + 1);
        if (i % 3 == 0)
            nodes +=
                ", " + Node(id, "WaitNode", R"(, "name": "Wait", "data": {"waitTime": 0.5})", next);
        else if (i % 3 == 1)
            nodes +=
                ", " +
                Node(
                    id, "TalkNode",
                    R"(, "talkContext": "UIPrefab/Story/StoryTalk_Welcome", "SendEvents": ["a", "b"])",
                    next);
        else
            nodes += R"(, {"id": ")" + id +
                     R"(", "kind": "OptionNode", "UIPrefab": "UIPrefab/Story/StoryChoice", )"
                     R"("exitList": [{"Description": "A"}, {"Description": "B"}], )"
                     R"("out": {"exitList 0": [")" +
                     next + R"("], "exitList 1": [")" + next + "\"]}}";
    }
    const std::string text = R"({"kind": "StoryGraph", "nodes": [)" + nodes + "]}";
    for (auto _ : state) {
        auto graph = Load(text);
        benchmark::DoNotOptimize(graph.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadOf5000Nodes)->Unit(benchmark::kMillisecond);

void BM_ChainOf10000NodesFinishingAtOnce(benchmark::State& state) {
    Quiet quiet;
    // Event-gated nodes with nothing to wait for: each finishes inside its entry.
    std::string nodes = Node("s", "StartNode", "", "n0");
    for (int i = 0; i < 10000; ++i)
        nodes += ", " + Node("n" + std::to_string(i), "LoadResNode", "",
                             i + 1 < 10000 ? "n" + std::to_string(i + 1) : "");
    const auto graph = Load(R"({"kind": "StoryGraph", "nodes": [)" + nodes + "]}");
    for (auto _ : state) {
        graph->StartPlay();
        if (!graph->runningNodeList.empty()) state.SkipWithError("the chain did not finish");
    }
}
BENCHMARK(BM_ChainOf10000NodesFinishingAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
