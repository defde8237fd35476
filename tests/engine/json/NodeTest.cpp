/*
 * Checks JSON nodes mostly built in code: their kinds, conversions and texts, the edits of arrays
 * and tables, and who keeps a shared node alive. Errors are compared by code through ErrorCode,
 * member order through KeyOrder, and whole trees by printing them. NodePtr counts its holders, so
 * several tests place one node in more than one container and check the count or that edits show
 * through. The last test uses the parser as well, to see a subtree outlive its document.
 */
#include "engine/json/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/json/Parser.h"
#include "engine/json/Printer.h"
#include "engine/json/Table.h"
#include "support/JsonTestUtil.h"

using engine::json::JsonError;
using engine::json::Node;
using engine::json::NodePtr;
using testing_support::KeyOrder;

namespace {

// Runs f and returns the code of the JsonError it throws. Without an error it marks the test as
// failed and still returns a code, so the caller's comparison has a value; an exception of another
// type passes through to the test framework.
JsonError::Code ErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const JsonError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no error raised";
    return JsonError::Code::Format;
}

}  // namespace

TEST(JsonNode, TestsByKind) {
    struct Case {
        const char* name;
        NodePtr node;
        // IsAny IsNull IsBool IsInt IsUInt IsLong IsULong IsNumber IsString IsArray IsTable
        const char* want;
    };
    // The kind depends on both the stored type and the value. A 5 stored as int or uint passes as
    // either, but 3e9 is too large for int and -5 is no uint. A double passes as int, long and
    // number even with a fraction, while a long holding 1 does not pass as int. The empty node
    // fails even IsAny, which sets it apart from null.
    const Case cases[] = {
        {"int 5", Node::NewInt(5), "10011101000"},
        {"int -5", Node::NewInt(-5), "10010101000"},
        {"uint 5", Node::NewUInt(5), "10011101000"},
        {"uint 3e9", Node::NewUInt(3000000000u), "10001101000"},
        {"double", Node::NewNumber(1.5), "10010101000"},
        {"long", Node::NewLong(1), "10000101000"},
        {"ulong", Node::NewULong(1), "10000011000"},
        {"bool", Node::NewBool(false), "10100000000"},
        {"string", Node::NewString("x"), "10000000100"},
        {"null", Node::NewNull(), "11000000000"},
        {"array", Node::NewArray(), "10000000010"},
        {"table", Node::NewTable(), "10000000001"},
        {"empty", Node::empty(), "00000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Node& n = *c.node;
        // The order here must match the columns of the want strings, one character for each test.
        const bool got[] = {n.IsAny(),    n.IsNull(),  n.IsBool(),  n.IsInt(),
                            n.IsUInt(),   n.IsLong(),  n.IsULong(), n.IsNumber(),
                            n.IsString(), n.IsArray(), n.IsTable()};
        std::string s;
        for (bool b : got)
            s += b ? '1' : '0';
        EXPECT_EQ(s, c.want);
    }
}

TEST(JsonNode, Conversions) {
    // Doubles convert by cutting off the fraction, so -2.7 gives -2 and not -3. Those out of range
    // stop at the nearest limit, and NaN gives 0.
    EXPECT_EQ(Node::NewNumber(-2.7)->AsInt(), -2);
    EXPECT_EQ(Node::NewNumber(2.7e10)->AsLong(), 27000000000);
    EXPECT_EQ(Node::NewNumber(1e300)->AsInt(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Node::NewNumber(std::nan(""))->AsLong(), 0);
    EXPECT_EQ(Node::NewUInt(7)->AsInt(), 7);
    EXPECT_EQ(Node::NewInt(7)->AsUInt(), 7u);
    // A ulong too large for long stops at the limit, unlike the uint below that is too large for
    // int and raises an error.
    EXPECT_EQ(Node::NewULong(18446744073709551615ull)->AsLong(),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Node::NewULong(18446744073709551615ull)->AsULong(), 18446744073709551615ull);
    EXPECT_EQ(Node::NewLong(-3)->AsNumber(), -3.0);

    using C = JsonError::Code;
    // The Conversion cases each ask a node for a type that its Is test denies, even where the
    // value would fit, as with a long of 1 read as int.
    EXPECT_EQ(ErrorCode([] { Node::NewInt(-1)->AsUInt(); }), C::Conversion);
    EXPECT_EQ(ErrorCode([] { Node::NewUInt(3000000000u)->AsInt(); }), C::Conversion);
    EXPECT_EQ(ErrorCode([] { Node::NewLong(1)->AsInt(); }), C::Conversion);
    EXPECT_EQ(ErrorCode([] { Node::NewNumber(1)->AsUInt(); }), C::Conversion);
    EXPECT_EQ(ErrorCode([] { Node::NewInt(1)->AsULong(); }), C::Conversion);
    EXPECT_EQ(ErrorCode([] { Node::NewString("1")->AsInt(); }), C::Conversion);
    EXPECT_EQ(ErrorCode([] { Node::NewBool(true)->AsString(); }), C::Conversion);
    // An operation that the node's kind does not have raises NotSupported instead of Conversion.
    EXPECT_EQ(ErrorCode([] { Node::NewInt(1)->Count(); }), C::NotSupported);
    EXPECT_EQ(ErrorCode([] { Node::NewString("")->Clear(); }), C::NotSupported);
    EXPECT_EQ(ErrorCode([] { Node::NewArray()->Set("k", 1); }), C::NotSupported);
    EXPECT_EQ(ErrorCode([] { Node::NewTable()->Get(0); }), C::NotSupported);
}

TEST(JsonNode, Texts) {
    EXPECT_EQ(Node::NewNull()->ToString(), "null");
    // ToString is not JSON text: booleans are capitalised here, while Printer writes them in lower
    // case.
    EXPECT_EQ(Node::NewBool(true)->ToString(), "True");
    EXPECT_EQ(Node::NewBool(false)->ToString(), "False");
    EXPECT_EQ(Node::NewInt(-12)->ToString(), "-12");
    EXPECT_EQ(Node::NewULong(18446744073709551615ull)->ToString(), "18446744073709551615");
    EXPECT_EQ(Node::NewNumber(0.1)->ToString(), "0.1");
    // Fifteen significant digits are written, so 1/3 does not read back as exactly the same
    // double.
    EXPECT_EQ(Node::NewNumber(1.0 / 3)->ToString(), "0.333333333333333");
    EXPECT_EQ(Node::NewString("a\"b")->ToString(), "a\"b");
    EXPECT_EQ(Node::empty()->ToString(), "");
}

TEST(JsonNode, ArraySetFillsWithNulls) {
    NodePtr a = Node::NewArray({1, 2});
    // Setting index 4 of a two-item array makes it five long, with nulls at 2 and 3.
    a->Set(4, "x");
    ASSERT_EQ(a->Count(), 5);
    EXPECT_TRUE((*a)[2].IsNull());
    EXPECT_TRUE((*a)[3].IsNull());
    EXPECT_EQ((*a)[4].AsString(), "x");
    // Reading outside the array gives the empty node and no error, whereas Set and Remove raise
    // OutOfRange for a negative index.
    EXPECT_FALSE((*a)[5].IsAny());
    EXPECT_FALSE((*a)[-1].IsAny());

    a->Remove(9);  // past the end: ignored
    a->Remove(0);
    EXPECT_EQ(a->Count(), 4);
    EXPECT_EQ((*a)[0].AsInt(), 2);
    EXPECT_EQ(ErrorCode([&] { a->Set(-1, 1); }), JsonError::Code::OutOfRange);
    EXPECT_EQ(ErrorCode([&] { a->Remove(-1); }), JsonError::Code::OutOfRange);
    a->Clear();
    EXPECT_EQ(a->Count(), 0);
}

// Positions freed by removals are taken again most recent first; a member set again keeps
// its position. Checked below and above the size at which tables get a hash index.
TEST(JsonNode, TableOrderReusesFreedPositions) {
    NodePtr t = Node::NewTable();
    t->Set("a", 1);
    t->Set("b", 2);
    t->Set("c", 3);
    t->Set("a", 10);
    EXPECT_EQ(KeyOrder(*t), "a,b,c");
    // The removals free position 1 and then 0. So d takes 0, e takes 1, and f, with nothing left
    // to reuse, goes to the end after c.
    EXPECT_TRUE(t->Remove("b"));
    EXPECT_TRUE(t->Remove("a"));
    EXPECT_FALSE(t->Remove("zz"));
    t->Set("d", 4);
    t->Set("e", 5);
    t->Set("f", 6);
    EXPECT_EQ(KeyOrder(*t), "d,e,c,f");
    EXPECT_EQ(t->Count(), 4);
    EXPECT_FALSE((*t)["a"].IsAny());
    EXPECT_EQ((*t)["e"].AsInt(), 5);

    NodePtr big = Node::NewTable();
    std::string want;
    for (int i = 0; i < 40; ++i)
        big->Set("k" + std::to_string(i), i);
    // Positions 3, 30 and 7 are freed in this order, so x takes 7, y takes 30 and z takes 3.
    // Setting k20 in between only replaces its value and uses up no free position.
    big->Remove("k3");
    big->Remove("k30");
    big->Remove("k7");
    big->Set("x", 1);
    big->Set("y", 2);
    big->Set("k20", "again");
    big->Set("z", 3);
    for (int i = 0; i < 40; ++i) {
        const std::string k = i == 3 ? "z" : i == 7 ? "x" : i == 30 ? "y" : "k" + std::to_string(i);
        want += (want.empty() ? "" : ",") + k;
    }
    EXPECT_EQ(KeyOrder(*big), want);
    EXPECT_EQ((*big)["k20"].AsString(), "again");
    EXPECT_FALSE(big->Has("k7"));
    EXPECT_EQ(big->GetInt("k39", -1), 39);
    big->Clear();
    EXPECT_EQ(big->Count(), 0);
    big->Set("after", 1);
    EXPECT_EQ(KeyOrder(*big), "after");
}

TEST(JsonNode, ContainersRefuseToHoldThemselves) {
    NodePtr a = Node::NewArray();
    NodePtr t = Node::NewTable();
    t->Set("a", a);
    // The table already holds a, so adding it to a would close a cycle, and counted nodes in a
    // cycle would never be freed.
    EXPECT_EQ(ErrorCode([&] { a->Add(t); }), JsonError::Code::NotSupported);
    EXPECT_EQ(ErrorCode([&] { a->Add(a); }), JsonError::Code::NotSupported);
    EXPECT_EQ(ErrorCode([&] { a->Set(3, t); }), JsonError::Code::NotSupported);
    // The refused Set at index 3 must not leave its filling nulls behind either.
    EXPECT_EQ(a->Count(), 0);
    // Sharing without a cycle is allowed.
    NodePtr shared = Node::NewArray({1});
    t->Set("x", shared);
    t->Set("y", shared);
    a->Add(shared);
    // The four holders are the variable, the members x and y, and the array.
    EXPECT_EQ(shared->UseCount(), 4u);
}

TEST(JsonNode, DeepTreesAreFreedWithoutRecursion) {
    NodePtr root = Node::NewArray();
    // A plain pointer walks down without counting, so root remains the only outside holder. It
    // stays valid because each array gets a single item and does not grow again.
    Node* at = root.get();
    for (int i = 0; i < 1000000; ++i) {
        at->AsArray().push_back(Node::NewArray());
        at = at->AsArray().back().get();  // the slot in its parent: the value lives there
    }
    root.reset();  // would overflow the stack if freed recursively
    SUCCEED();
}

TEST(JsonNode, EngineConveniences) {
    NodePtr t = Node::NewTable();
    t->Set("name", "hero");
    t->Set("hp", 12);
    t->Set("big", 3000000000u);
    t->Set("speed", 2.5);
    t->Set("on", true);
    t->Set("pos", Node::NewArray({1, 2}));
    t->Get("pos")->Add(3.5);
    EXPECT_EQ(t->GetString("name", "?"), "hero");
    // The getters with a default return it instead of raising an error when the value is of
    // another kind.
    EXPECT_EQ(t->GetString("hp", "?"), "?");
    EXPECT_EQ(t->GetInt("hp", 0), 12);
    // 3000000000 does not fit an int, so the default comes back; GetLong below returns the value
    // itself.
    EXPECT_EQ(t->GetInt("big", -1), -1);
    EXPECT_EQ(t->GetLong("big", -1), 3000000000);
    // A double is cut to 2 here as AsInt would do, and does not fall back to the default.
    EXPECT_EQ(t->GetInt("speed", 0), 2);
    EXPECT_FLOAT_EQ(t->GetFloat("speed", 0), 2.5f);
    EXPECT_EQ(t->GetNumber("name", 7.0), 7.0);
    EXPECT_TRUE(t->GetBool("on", false));
    EXPECT_TRUE(t->GetBool("missing", true));
    EXPECT_EQ(Node::NewInt(1)->GetInt("x", 5), 5);  // not a table: the default
    // Find reports a missing key as null, where indexing with [] gives the empty node.
    EXPECT_EQ(t->Find("missing"), nullptr);
    EXPECT_EQ(engine::json::Printer().String(*t).value(),
              R"({"name":"hero","hp":12,"big":3000000000,"speed":2.5,"on":true,"pos":[1,2,3.5]})");
}

// A subtree placed into another document stays shared and counted: it outlives the
// document it was parsed in, and editing it shows through both while both live.
TEST(JsonNode, SubtreeSharedBetweenDocumentsOutlivesTheFirst) {
    engine::json::Parser parser;
    NodePtr first = parser.Load(
        R"({"keep": {"name": "a long enough name to leave the SSO", "xs": [1, 2.5, "three"]}, "other": [4]})");
    NodePtr second = parser.Load(R"({"b": 1})");
    ASSERT_TRUE(first && second);
    second->Set("shared", first->Get("keep"));
    // Edited through the first document after the sharing, so a copy made by Set would lack this
    // member.
    first->Get("keep")->Set("added", true);
    EXPECT_TRUE(second->Get("shared")->Get("added")->AsBool());
    first.reset();
    // Parsing again reuses the parser's buffers and may take freed memory, so a subtree still
    // pointing into either would print wrongly below.
    parser.Load(R"({"reuse": ["the parser's buffers", "and the freed memory"]})");
    EXPECT_EQ(
        engine::json::Printer().String(*second).value(),
        R"({"b":1,"shared":{"name":"a long enough name to leave the SSO","xs":[1,2.5,"three"],"added":true}})");
    // Held twice in one tree, a container still fails printing.
    second->Set("again", second->Get("shared"));
    EXPECT_FALSE(engine::json::Printer().String(*second));
}
