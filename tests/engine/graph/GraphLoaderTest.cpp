/*
 * Loads small graphs from JSON text and checks the nodes, ports and connections made from it,
 * along with the problems reported on the way. The fixture registers two node kinds and a field
 * type first, since the loader looks up the kinds named in the text. Each load collects its
 * problems in the fixture, where the tests read how many there were, what they said and on which
 * line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/GraphLoader.h"
#include "engine/graph/GraphRegistry.h"
#include "engine/graph/OptionalField.h"

namespace {

using namespace engine;

struct Pause {
    float waitTime = 0;
};

class Step : public GraphNode {
public:
    // Optional, so that a node whose text leaves the field out can be told from one that gives it
    // with default values.
    std::optional<Pause> data;
    std::vector<std::string> tags;
    int inits = 0;

protected:
    // Counts its calls, so a test can see that loading initialises a node exactly once.
    void Init() override { ++inits; }
};

class Fork : public GraphNode {
public:
    std::vector<std::string> exitList;
};

class GraphLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        GraphRegistry::RegisterGraph<NodeGraph>("TestGraph");
        TypeRegistry::Register<Pause>("Pause").Field("waitTime", &Pause::waitTime);
        // The order of these calls matters: a node lists its ports in the order they are declared
        // here.
        GraphRegistry::RegisterNode<Step>("Step")
            .Input("enter")
            .Field("data", &Step::data)
            .Field("tags", &Step::tags)
            .Output("exit");
        GraphRegistry::RegisterNode<Fork>("Fork")
            .Input("enter")
            .Output("first")
            .OutputList("exitList", &Fork::exitList)
            .Output("last");
        // The maker is set on the loader itself, not on a graph, so it is emptied here to keep one
        // test's maker out of the next.
        GraphLoader::SetLineIndexMaker({});
    }

    std::unique_ptr<NodeGraph> Load(const std::string& text) {
        // Cleared on each load, so a test that loads many texts in a loop counts only the problems
        // of the latest one.
        problems.clear();
        return GraphLoader::Load(text, "Graph/T",
                                 [&](const GraphProblem& p) { problems.push_back(p); });
    }

    std::vector<GraphProblem> problems;
};

TEST_F(GraphLoaderTest, BuildsNodesFieldsPortsAndConnectionsInOrder) {
    const auto g = Load(R"({"kind": "TestGraph", "nodes": [
        {"id": "f", "kind": "Fork", "exitList": ["a", "b"],
         "out": {"exitList 1": ["s2", "s1"], "last": ["s1"], "first": ["s2"]}},
        {"id": "s1", "kind": "Step", "name": "One", "data": {"waitTime": 1.5}, "tags": ["x"]},
        {"id": "s2", "kind": "Step"}]})");
    ASSERT_TRUE(g);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(g->nodes.size(), 3u);
    auto* f = g->nodes[0].get();
    std::vector<std::string> outs;
    for (auto* p : f->Outputs())
        outs.push_back(p->name);
    // The list's two entries become two ports at the place where the list was declared, between
    // first and last. The order of the keys under "out" in the text, which differs, has no effect.
    EXPECT_EQ(outs, (std::vector<std::string>{"first", "exitList 0", "exitList 1", "last"}));
    const NodePort* one = f->GetOutputPort("exitList 1");
    ASSERT_EQ(one->connections.size(), 2u);
    // Connections keep the order of the text: s2 is named before s1, although s1 is the earlier
    // node.
    EXPECT_EQ(one->connections[0]->node->id, "s2");
    EXPECT_EQ(one->connections[1]->node->id, "s1");
    EXPECT_EQ(one->connections[0]->name, "enter");
    // One connection comes from "exitList 1" and one from "last".
    EXPECT_EQ(g->nodes[1]->GetInputPort("enter")->connections.size(), 2u);
    auto* s1 = static_cast<Step*>(g->nodes[1].get());
    EXPECT_EQ(s1->name, "One");
    EXPECT_EQ(g->nodes[2]->name, "s2");
    ASSERT_TRUE(s1->data);
    EXPECT_FLOAT_EQ(s1->data->waitTime, 1.5f);
    EXPECT_FALSE(static_cast<Step*>(g->nodes[2].get())->data);  // left out: missing
    EXPECT_EQ(s1->inits, 1);
    ASSERT_NE(NodeFieldPointer<std::vector<std::string>>(*s1, "tags"), nullptr);
    // Asking for a field under the wrong type gives null, not a pointer to misread.
    EXPECT_EQ(NodeFieldPointer<int>(*s1, "tags"), nullptr);
}

TEST_F(GraphLoaderTest, FileFaultsLoadNothing) {
    const char* cases[] = {
        "[1, 2]",
        R"({"nodes": []})",
        R"({"kind": "Nope", "nodes": []})",
        R"({"kind": "TestGraph", "nodes": {}})",
        R"({"kind": "TestGraph", "nodes": [)",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // A fault in the file as a whole gives no graph and exactly one error, unlike the faults
        // inside nodes tested below.
        EXPECT_FALSE(Load(text));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(problems[0].error);
    }
}

TEST_F(GraphLoaderTest, NodeFieldAndConnectionFaultsLeaveOutTheirPart) {
    struct Case {
        const char* nodes;
        size_t made;
        const char* message;
    };
    // Each row holds the text of the nodes, how many nodes are still made, and a part of the
    // message. A bad id or kind costs the whole node; a bad field or connection costs only itself,
    // so the node still counts. In the last row the list has one entry, so only "exitList 0"
    // exists.
    const Case cases[] = {
        {R"({"kind": "Step"})", 0, "needs an \"id\""},
        {R"({"id": "a", "kind": "Step"}, {"id": "a", "kind": "Step"})", 1, "repeated id \"a\""},
        {R"({"id": "a", "kind": "Jump"})", 0, "unknown node kind \"Jump\""},
        {R"({"id": "a", "kind": "Step", "speed": 2})", 1, "Step has no field \"speed\""},
        {R"({"id": "a", "kind": "Step", "tags": 3})", 1, "Step.tags: expected text list"},
        {R"({"id": "a", "kind": "Step", "data": {"wait": 1}})", 1, "Pause: unknown field wait"},
        {R"({"id": "a", "kind": "Step", "out": {"exit": ["b"]}})", 1, "\"b\", which names no node"},
        {R"({"id": "a", "kind": "Fork", "exitList": ["x"], "out": {"exitList 1": ["a"]}})", 1,
         "has no output port \"exitList 1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes);
        const auto g = Load(std::string(R"({"kind": "TestGraph", "nodes": [)") + c.nodes + "]}");
        ASSERT_TRUE(g);
        EXPECT_EQ(g->nodes.size(), c.made);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

TEST_F(GraphLoaderTest, ProblemsCarryTheLineTheIndexGives) {
    GraphLoader::SetLineIndexMaker([](std::string_view) {
        // A stand-alone index that ignores the text and gives ten times the number of steps in the
        // path, so the expected line follows from the path alone.
        return [](const GraphLoader::Where& where) { return static_cast<int>(where.size()) * 10; };
    });
    Load(R"({"kind": "TestGraph", "nodes": [{"id": "a", "kind": "Step", "bad": 1}]})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 30);  // nodes / 0 / bad
    GraphLoader::SetLineIndexMaker({});
}

}  // namespace
