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

// A small document starts in a small chunk and grows into larger ones: a string or a
// container copied out of any of them finds and keeps the document, and so does a string
// too long for a chunk.
TEST(JsonArena, ValuesInEveryChunkKeepTheirDocument) {
    const std::string longText(70000, 'x');
    std::string text = "[";
    for (int i = 0; i < 2000; ++i)
        text += (i ? ",\"s" : "\"s") + std::to_string(i) + "\"," + std::to_string(i % 10) + ",[" +
                std::to_string(i) + "]";
    text += ",\"" + longText + "\"]";
    std::vector<NodePtr> items;
    {
        Parser parser;
        NodePtr doc = parser.Load(text);
        ASSERT_TRUE(doc);
        for (const NodePtr& item : doc->AsArray())
            items.push_back(item);
    }
    Parser().Load(R"(["other documents take the freed memory", "if it was freed"])");
    ASSERT_EQ(items.size(), 6001u);
    for (size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(items[i * 3]->AsString(), "s" + std::to_string(i));
        ASSERT_EQ(items[i * 3 + 1]->AsInt(), static_cast<int>(i % 10));
        ASSERT_EQ(items[i * 3 + 2]->Get(0)->AsInt(), static_cast<int>(i));
    }
    EXPECT_EQ(items.back()->AsString(), longText);
    items.clear();
}

// Strings are shared, not copied, and counted like containers: a document's string stored
// in another document keeps the first alive, and a string made in code counts its holders.
TEST(JsonArena, StringsAreCountedWhereverTheyAreHeld) {
    Parser parser;
    NodePtr second = parser.Load(R"({"b": 1})");
    NodePtr made = "a string made in code, long enough to be its own block";
    {
        NodePtr first = parser.Load(R"({"s": "a string of the first document", "n": 5})");
        ASSERT_TRUE(first && second);
        second->Set("from first", first->Get("s"));
        second->Set("made", made);
        first->Set("made", made);
        EXPECT_EQ(made->UseCount(), 3u);
        second->Set("n", first->Get("n"));  // a number is copied: nothing to count
    }
    parser.Load(R"(["reuses the parser's buffers", "and the freed chunks"])");
    EXPECT_EQ(Compact(second),
              R"({"b":1,"from first":"a string of the first document",)"
              R"("made":"a string made in code, long enough to be its own block","n":5})");
    EXPECT_EQ(made->UseCount(), 3u);  // the first document lives on through its string
    second->Remove("from first");
    EXPECT_EQ(made->UseCount(), 2u);  // it went, giving back what it held
    second->Remove("made");
    EXPECT_EQ(made->UseCount(), 1u);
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
