// Parsed documents live in one arena each: edits, counts and lookups on them.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/Node.h"
#include "engine/json/Parser.h"
#include "engine/json/Printer.h"
#include "engine/json/Table.h"

using engine::json::Node;
using engine::json::NodePtr;
using engine::json::Parser;
using engine::json::Printer;

namespace {

std::string Compact(const NodePtr& n) {
    return Printer().String(n).value_or("<fails>");
}

}  // namespace

// Values from code placed into a parsed document stay shared (edits show through) and
// counted: the document holds them while they are in it and gives them back when they leave.
TEST(JsonArena, EditsOfAParsedDocumentKeepSharingAndCounts) {
    Parser parser;
    NodePtr doc = parser.Load(R"({"a": {"x": [1, 2]}, "s": "text"})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Get("a")->UseCount(), 1u);
    NodePtr a = doc->Get("a");
    EXPECT_EQ(a->UseCount(), 2u);

    NodePtr made = Node::NewTable();
    doc->Set("made", made);
    made->Set("later", 7);  // filled after it was placed: the document sees it
    doc->Get("a")->Get("x")->Add("three");
    doc->Set("s", Node::NewArray({true}));
    EXPECT_EQ(Compact(doc), R"({"a":{"x":[1,2,"three"]},"s":[true],"made":{"later":7}})");
    EXPECT_EQ(made->UseCount(), 2u);
    EXPECT_TRUE(doc->Remove("made"));
    EXPECT_EQ(made->UseCount(), 1u);

    // A part of the document placed twice in it is a shared container again.
    doc->Set("b", a);
    EXPECT_EQ(Compact(doc), "<fails>");
    doc->Set("b", 1);
    EXPECT_EQ(Compact(doc), R"({"a":{"x":[1,2,"three"]},"s":[true],"b":1})");
    EXPECT_THROW(a->Get("x")->Add(doc), engine::json::JsonError);  // would hold itself
    EXPECT_EQ(a->Get("x")->Count(), 3);
}

// Other trees held by a document go back when the document goes, and a subtree taken out
// of a document keeps the whole document's memory until it goes too.
TEST(JsonArena, DocumentsReleaseWhatTheyHoldAndLiveWhileAPartIsHeld) {
    Parser parser;
    NodePtr made = Node::NewArray({1});
    NodePtr part;
    {
        NodePtr doc = parser.Load(R"({"keep": {"deep": ["a string that is not short"]}})");
        ASSERT_TRUE(doc);
        doc->Set("made", made);
        doc->Set("again", made);
        EXPECT_EQ(made->UseCount(), 3u);
        part = doc->Get("keep")->Get("deep");
    }
    EXPECT_EQ(made->UseCount(), 3u);  // the document lives on through `part`
    parser.Load(R"(["the parser's buffers are reused", "and so is freed memory"])");
    EXPECT_EQ(Compact(part), R"(["a string that is not short"])");
    part->Add(made);
    part.reset();
    EXPECT_EQ(made->UseCount(), 1u);
}

// Large tables find a repeated key through the parser's scratch hash; the later value
// takes the earlier position, however often a key comes back.
TEST(JsonArena, RepeatedKeysOfLargeTables) {
    Parser parser;
    for (const int n : {5, 24, 25, 300}) {
        SCOPED_TRACE(n);
        std::string text = "{";
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < n; ++i)
                text += "\"k" + std::to_string(i) + "\":" + std::to_string(round * 1000 + i) + ",";
        text += "\"k0\":-1}";
        NodePtr t = parser.Load(text);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->Count(), n);
        EXPECT_EQ(t->AsTable().At(0)->value->AsInt(), -1);
        EXPECT_EQ(t->AsTable().At(n - 1)->key, "k" + std::to_string(n - 1));
        EXPECT_EQ(t->GetInt("k" + std::to_string(n - 1), 0), 2000 + n - 1);
    }
}

// docs/json.md lets several threads read one tree: the first lookups of a large table
// build its index on whichever threads get there, and every thread finds every key.
TEST(JsonArena, SeveralThreadsLookUpOneLargeTable) {
    constexpr int kMembers = 4000;
    constexpr int kThreads = 8;
    std::string text = "{";
    for (int i = 0; i < kMembers; ++i)
        text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    for (int round = 0; round < 4; ++round) {
        NodePtr doc = Parser().Load(text);
        ASSERT_TRUE(doc);
        std::atomic<int> ready{0};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                ++ready;
                while (ready.load() < kThreads) {
                }
                for (int i = 0; i < kMembers; ++i) {
                    const int k = (i * 7 + t * 131) % kMembers;
                    if (doc->GetInt("m" + std::to_string(k), -1) != k) ++wrong;
                }
                if (doc->Find("absent") || doc->Count() != kMembers) ++wrong;
            });
        }
        for (std::thread& th : threads)
            th.join();
        EXPECT_EQ(wrong.load(), 0);
    }
}

// A small document starts in a small chunk and grows into larger ones: a reference to a node
// in any of them finds and keeps the document.
TEST(JsonArena, NodesInEveryChunkKeepTheirDocument) {
    std::string text = "[";
    for (int i = 0; i < 2000; ++i)
        text += (i ? "," : "") + std::to_string(i % 10);
    text += "]";
    std::vector<NodePtr> items;
    {
        NodePtr doc = Parser().Load(text);
        ASSERT_TRUE(doc);
        for (const NodePtr& item : doc->AsArray())
            items.push_back(item);
    }
    for (size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i]->AsInt(), static_cast<int>(i % 10));
    items.clear();
}

// A document's list or table moved into a node of its own counts what it holds.
TEST(JsonArena, ContainersMovedOutOfADocumentCountTheirItems) {
    NodePtr list;
    NodePtr table;
    {
        NodePtr doc = Parser().Load(R"({"xs": [1, {"deep": "string"}], "t": {"k": [true]}})");
        ASSERT_TRUE(doc);
        list = NodePtr(std::move(doc->Get("xs")->AsArray()));
        table = NodePtr(std::move(doc->Get("t")->AsTable()));
    }
    EXPECT_EQ(Compact(list), R"([1,{"deep":"string"}])");
    EXPECT_EQ(Compact(table), R"({"k":[true]})");
}
