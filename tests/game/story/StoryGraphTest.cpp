/*
 * Loads small story graphs from JSON text and checks which nodes are entered, ticked and left
 * running. A Probe node kind writes its entries and ticks to g_trace and can finish itself inside
 * either call, so a test reads the order of control from the trace and the end state from
 * Running(). The fixture registers the kinds and clears the trace before each test, and resets the
 * engine context after it. Load must come before Running(), which reads the loaded graph.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/graph/GraphLoader.h"
#include "game/story/StartNode.h"
#include "game/story/StoryComponents.h"
#include "game/story/StoryGraph.h"
#include "game/story/StoryNodeKinds.h"
#include "support/LogCapture.h"

namespace {

using game::StoryBaseNode;
using game::StoryGraph;

// Global because the loader creates the probes from JSON, so a test has no chance to hand each one
// a place to write to.
std::vector<std::string> g_trace;  // "enter X", "tick X"

// Enters and records; finishes in its entry when `instant`, in its tick when `tickFinish`.
class Probe : public StoryBaseNode {
public:
    bool instant = false;
    bool tickFinish = false;
    void OnEnter() override {
        StoryBaseNode::OnEnter();
        // Recorded before OnFinish, so a node's own entry always stands ahead of the entries its
        // finish causes.
        g_trace.push_back("enter " + id);
        if (instant) OnFinish();
    }
    void UpdateNode(float) override {
        g_trace.push_back("tick " + id);
        if (tickFinish) OnFinish();
    }
};

class StoryGraphTest : public testing::Test {
protected:
    void SetUp() override {
        game::RegisterStoryComponents();
        // The kind must be known before Load meets "Probe" in the JSON. A field the JSON omits
        // keeps its default of false, which gives a probe that waits.
        game::RegisterStoryNode<Probe>("Probe")
            .Input("enter")
            .Field("instant", &Probe::instant)
            .Field("tickFinish", &Probe::tickFinish)
            .Output("exit");
        g_trace.clear();
    }
    void TearDown() override { engine::EngineContext::Reset(); }

    // Replaces the previous graph, so node pointers taken from an earlier Load are dead. A problem
    // reported by the loader fails the test with its message.
    StoryGraph& Load(const std::string& nodes) {
        graph.reset(static_cast<StoryGraph*>(
            engine::GraphLoader::Load(
                R"({"kind": "StoryGraph", "nodes": [)" + nodes + "]}", "Graph/T",
                [](const engine::GraphProblem& p) { ADD_FAILURE() << p.message; })
                .release()));
        return *graph;
    }
    // Keeps list order and duplicates, because both are part of what the tests check.
    std::vector<std::string> Running() const {
        std::vector<std::string> ids;
        for (auto* n : graph->runningNodeList)
            ids.push_back(n->id);
        return ids;
    }

    testing_support::LogCapture log;
    // Destroyed after TearDown has run but before log, since members go in reverse order of
    // declaration.
    std::unique_ptr<StoryGraph> graph;
};

using Strings = std::vector<std::string>;

TEST_F(StoryGraphTest, EntryRules) {
    struct Case {
        const char* name;
        const char* nodes;
        Strings trace;
        Strings running;
    };
    const Case cases[] = {
        {"no start node", R"({"id": "a", "kind": "Probe"})", {}, {}},
        {"two start nodes, the first chain runs to its waiting node first",
         R"({"id": "s1", "kind": "StartNode", "out": {"exit": ["a"]}},
            {"id": "a", "kind": "Probe", "instant": true, "out": {"exit": ["b"]}},
            {"id": "b", "kind": "Probe"},
            {"id": "s2", "kind": "StartNode", "out": {"exit": ["c"]}},
            {"id": "c", "kind": "Probe"})",
         {"enter a", "enter b", "enter c"},
         {"b", "c"}},
        {"one exit to two nodes, in connection order, depth first",
         R"({"id": "s", "kind": "StartNode", "out": {"exit": ["x", "a"]}},
            {"id": "a", "kind": "Probe"},
            {"id": "x", "kind": "Probe", "instant": true, "out": {"exit": ["y"]}},
            {"id": "y", "kind": "Probe"})",
         {"enter x", "enter y", "enter a"},
         {"y", "a"}},
        {"a node reached twice stands twice",
         R"({"id": "s", "kind": "StartNode", "out": {"exit": ["a", "b"]}},
            {"id": "a", "kind": "Probe", "instant": true, "out": {"exit": ["c"]}},
            {"id": "b", "kind": "Probe", "instant": true, "out": {"exit": ["c"]}},
            {"id": "c", "kind": "Probe"})",
         {"enter a", "enter c", "enter b", "enter c"},
         {"c", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case has to drop the trace of the one
        // before.
        g_trace.clear();
        Load(c.nodes).StartPlay();
        EXPECT_EQ(g_trace, c.trace);
        EXPECT_EQ(Running(), c.running);
    }
}

TEST_F(StoryGraphTest, FinishDuringTheTickSwapsTheLastIntoItsSlot) {
    StoryGraph& g = Load(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["A", "B", "C"]}},
        {"id": "A", "kind": "Probe"},
        {"id": "B", "kind": "Probe", "tickFinish": true, "out": {"exit": ["D"]}},
        {"id": "C", "kind": "Probe"},
        {"id": "D", "kind": "Probe"})");
    g.UpdateNode(0.1f);  // not started: nothing
    g.StartPlay();
    // Drops the entries made by StartPlay, leaving only what the one tick causes.
    g_trace.clear();
    g.UpdateNode(0.1f);
    // The list starts as A, B, C. B finishes in slot 1, C moves into that slot and D is appended,
    // giving A, C, D. The tick goes on at slot 2, so D is ticked in the frame it was entered and C
    // misses this one.
    EXPECT_EQ(g_trace, (Strings{"tick A", "tick B", "enter D", "tick D"}));
    EXPECT_EQ(Running(), (Strings{"A", "C", "D"}));
}

TEST_F(StoryGraphTest, StartPlayAgainReplacesTheRunningList) {
    StoryGraph& g = Load(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["a"]}},
        {"id": "a", "kind": "Probe"})");
    g.StartPlay();
    g.StartPlay();
    EXPECT_EQ(Running(), (Strings{"a"}));
    // Both starts entered the node, though only one copy of it is left running.
    EXPECT_EQ(g_trace, (Strings{"enter a", "enter a"}));
    // A finished node reached again is entered again.
    g.OnNodePlayFinish(g.runningNodeList[0], nullptr);
    EXPECT_TRUE(Running().empty());
    g.AddPlayNode(static_cast<StoryBaseNode*>(g.FindNode("a")));
    EXPECT_EQ(Running(), (Strings{"a"}));
}

TEST_F(StoryGraphTest, FinishOfANodeNotRunningStillEntersItsSuccessors) {
    StoryGraph& g = Load(R"({"id": "a", "kind": "Probe", "out": {"exit": ["b"]}},
        {"id": "b", "kind": "Probe"})");
    // Without a start node nothing runs, so "a" is not in the list when its finish is reported.
    g.StartPlay();
    g.OnNodePlayFinish(static_cast<StoryBaseNode*>(g.FindNode("a")), nullptr);
    EXPECT_EQ(Running(), (Strings{"b"}));
}

TEST_F(StoryGraphTest, ALongChainThatFinishesAtOnceRunsWithoutDeepRecursion) {
    std::string nodes = R"({"id": "s", "kind": "StartNode", "out": {"exit": ["n0"]}})";
    constexpr int kChain = 10000;
    // Each node but the last finishes in its entry and leads to the next; n9999 has no exit and
    // waits, so it alone is left running.
    for (int i = 0; i < kChain; ++i)
        nodes += R"(, {"id": "n)" + std::to_string(i) + R"(", "kind": "Probe", "instant": )" +
                 (i + 1 < kChain ? "true, \"out\": {\"exit\": [\"n" + std::to_string(i + 1) + "\"]}"
                                 : std::string("false")) +
                 "}";
    StoryGraph& g = Load(nodes);
    g.StartPlay();
    ASSERT_EQ(g_trace.size(), static_cast<size_t>(kChain));
    // Samples eleven entries, 0, 997 and so on up to 9970, instead of comparing ten thousand
    // strings.
    for (int i = 0; i < kChain; i += 997)
        EXPECT_EQ(g_trace[i], "enter n" + std::to_string(i));
    EXPECT_EQ(Running(), (Strings{"n9999"}));
    int deep = 0;
    for (const auto& w : log.Warnings())
        deep += w.find("inside one another") != std::string::npos;
    // The warning comes once for the whole chain, not once per node.
    EXPECT_EQ(deep, 1);
}

TEST_F(StoryGraphTest, ALoopOfNodesThatFinishAtOnceIsCut) {
    StoryGraph& g = Load(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["a"]}},
        {"id": "a", "kind": "Probe", "instant": true, "out": {"exit": ["b"]}},
        {"id": "b", "kind": "Probe", "instant": true, "out": {"exit": ["a"]}})");
    g.StartPlay();
    int cut = 0;
    for (const auto& e : log.Errors())
        cut += e.find("the loop is cut") != std::string::npos;
    EXPECT_EQ(cut, 1);
    // The cut comes no later than the limit, counted in entries across both nodes of the loop.
    EXPECT_LE(g_trace.size(), static_cast<size_t>(StoryGraph::kMaxEntriesAtOnce));
    // The next finish starts a count of its own.
    g_trace.clear();
    g.AddPlayNode(static_cast<StoryBaseNode*>(g.FindNode("a")));
    // More than a thousand new entries show that the limit applies afresh; a count left used up by
    // the first loop would stop this one almost at once.
    EXPECT_GT(g_trace.size(), 1000u);
}

}  // namespace
