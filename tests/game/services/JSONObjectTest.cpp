/*
 * Exercises a JSON value wrapper from construction through reading, editing, merging and printing.
 * A wrapper refers to a shared node tree and keeps its own list of keys, so a wrapper made by Copy
 * sees the same data while its key list can differ. Misuse has two outcomes that the tests keep
 * apart: reading a value as the wrong type throws JsonError, while the wrong edits listed in the
 * case tables log one line and leave the data alone. Results are compared as printed text, and log
 * lines through LogCapture.
 */
#include "game/services/JSONObject.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/LogCapture.h"

using game::JSONObject;
using game::JSONObjectPtr;
using Type = game::JSONObject::Type;
using testing_support::LogCapture;

namespace {

JSONObjectPtr Make(const char* text) {
    return std::make_shared<JSONObject>(text);
}
std::string Print(const JSONObject& o, bool pretty = false) {
    return o.print(pretty).value_or("<none>");
}
// Takes ints so that byte values and character literals can stand in one list; the cast below
// narrows each of them.
std::vector<uint8_t> Bytes(std::initializer_list<int> bytes) {
    std::vector<uint8_t> out;
    for (int b : bytes)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

}  // namespace

TEST(JSONObject, ConstructionFromText) {
    struct Case {
        const char* text;
        Type type;
        const char* printed;
    };
    // Text that parses takes the type of its value. Text that does not, such as Bob or the
    // unclosed [1, is kept whole as a string, and so is blank text.
    const Case cases[] = {
        {"42", Type::NUMBER, "42"},
        {"true", Type::BOOL, "true"},
        {"\"x\"", Type::STRING, "\"x\""},
        {"Bob", Type::STRING, "\"Bob\""},
        {"   ", Type::STRING, "\"   \""},
        {"", Type::STRING, "\"\""},
        {"\xE3\x80\x80\t", Type::STRING, "\"\xE3\x80\x80\\t\""},  // ideographic space: blank
        {"{}", Type::OBJECT, "{}"},
        {"[1,", Type::STRING, "\"[1,\""},
        {"null", Type::NULL_, "null"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JSONObject o(c.text);
        EXPECT_EQ(o.type(), c.type);
        EXPECT_EQ(Print(o), c.printed);
    }
    EXPECT_EQ(JSONObject("Bob").str(), "Bob");
    EXPECT_EQ(JSONObject("   ").str(), "   ");
    EXPECT_EQ(JSONObject("{}").keys_count(), 0);
    // The cast selects the text constructor. A null pointer gives the null type, whereas empty
    // text gives a string.
    EXPECT_EQ(JSONObject(static_cast<const char*>(nullptr)).type(), Type::NULL_);
    EXPECT_TRUE(log.messages.empty());  // invalid text becomes a string silently
}

TEST(JSONObject, OtherConstructors) {
    EXPECT_TRUE(JSONObject(Type::BOOL).b());
    EXPECT_EQ(Print(JSONObject(Type::NUMBER)), "0");
    EXPECT_EQ(Print(JSONObject(Type::STRING)), "\"\"");
    EXPECT_EQ(Print(JSONObject(Type::ARRAY)), "[]");
    EXPECT_EQ(Print(JSONObject(Type::NULL_)), "null");
    // 9 is outside the enumerators used here. The type reads as null, yet the object prints as
    // empty text and not as "null", so the two checks together tell it from a real JSON null.
    const JSONObject none(static_cast<Type>(9));
    EXPECT_EQ(none.type(), Type::NULL_);
    EXPECT_EQ(Print(none), "");
    EXPECT_EQ(Print(JSONObject()), "null");
    EXPECT_EQ(Print(JSONObject(2.5)), "2.5");
    // The node keeps the width of the C++ argument: an int makes an INT node and an int64_t a LONG
    // node, though both report NUMBER.
    EXPECT_EQ(JSONObject(7).node()->GetKind(), engine::json::Node::Kind::INT);
    EXPECT_EQ(JSONObject(int64_t{7}).node()->GetKind(), engine::json::Node::Kind::LONG);
    // Members print in the order given, b before a, without sorting.
    EXPECT_EQ(Print(JSONObject({{"b", "1"}, {"a", "x"}})), R"({"b":"1","a":"x"})");
    // StringJson skips the parsing that the text constructor does, so 42 stays a quoted string
    // here and does not become a number.
    EXPECT_EQ(Print(*JSONObject::StringJson("42")), "\"42\"");
    EXPECT_EQ(Print(JSONObject(engine::json::NodePtr())), "null");

    const auto table = Bytes({0x0F, 1, 0, 0, 0, 0x0D, 1, 0, 0, 0, 'a', 0x0A});
    EXPECT_EQ(Print(JSONObject(table, true)), R"({"a":true})");
    // The flag selects binary input when true and text when false. Rejected binary input prints as
    // null, while rejected text below prints as nothing.
    EXPECT_EQ(JSONObject(Bytes({0x08}), true).type(), Type::NULL_);
    EXPECT_EQ(Print(JSONObject(Bytes({0x08}), true)), "null");
    EXPECT_EQ(Print(JSONObject(Bytes({'[', '1', ']'}), false)), "[1]");
    EXPECT_EQ(Print(JSONObject(Bytes({'[', '1'}), false)), "");  // invalid text: no node
    EXPECT_EQ(Print(JSONObject(std::span<const uint8_t>(), false)), "null");
}

TEST(JSONObject, ReadingAndTypes) {
    JSONObject u(std::string("18446744073709551615"));
    EXPECT_EQ(u.type(), Type::NUMBER);  // text saturates to a LONG
    // A ULONG node built directly keeps its unsigned kind, which parsing the same digits as text
    // above does not give.
    JSONObject ul(engine::json::Node::NewULong(18446744073709551615ull));
    EXPECT_EQ(ul.type(), Type::NUMBER);
    EXPECT_TRUE(JSONObject::IsValid(&ul));
    EXPECT_TRUE(ul.IsULong());
    EXPECT_FALSE(ul.IsInt());
    // IsValid is false both for a null pointer and for a wrapper that holds JSON null.
    EXPECT_FALSE(JSONObject::IsValid(nullptr));
    EXPECT_FALSE(JSONObject::IsValid(Make("null")));
    EXPECT_TRUE(JSONObject::IsObject(Make("{}")));

    JSONObject n("3.75");
    EXPECT_EQ(n.n(), 3.75);
    // The fraction is cut off, not rounded: 3.75 gives 3 where rounding would give 4.
    EXPECT_EQ(n.n1(), 3);
    EXPECT_FLOAT_EQ(n.AsFloat(), 3.75f);
    // Reading or counting a value of the wrong type throws, unlike the wrong edits further down,
    // which log.
    EXPECT_THROW(JSONObject("abc").n1(), engine::json::JsonError);
    EXPECT_THROW(JSONObject("1").list_count(), engine::json::JsonError);
}

TEST(JSONObject, ListAndFieldAccess) {
    JSONObject a("[1,\"two\"]");
    EXPECT_EQ(a.list_count(), 2);
    EXPECT_EQ(a.GetListAt(1)->str(), "two");
    ASSERT_TRUE(a.GetListAt(5));  // out of range: an object on the empty node
    EXPECT_EQ(a.GetListAt(5)->type(), Type::NULL_);
    EXPECT_EQ(a[0]->n1(), 1);
    // A lookup by name on an array gives a null pointer, while a position past its end gives an
    // object, so callers must test the two results differently.
    EXPECT_EQ(a["x"], nullptr);

    JSONObject t(R"({"a":1,"b":[true]})");
    // On an object the position counts members in order, so 1 reaches "b" and its one-element
    // list.
    EXPECT_EQ(t.GetListAt(1)->list_count(), 1);
    EXPECT_EQ(t.GetListAt(5), nullptr);  // past the members: none
    EXPECT_EQ(t["b"]->GetListAt(0)->b(), true);
    EXPECT_EQ(t.GetField("zz"), nullptr);
    EXPECT_TRUE(t.HasField("a"));
    EXPECT_FALSE(t.HasField("zz"));
    EXPECT_FALSE(a.HasField("a"));
    EXPECT_EQ(t.keys_at(1), "b");
    // keys_at answers with empty text both past the last key and on a value that has no keys.
    EXPECT_EQ(t.keys_at(2), "");
    EXPECT_EQ(a.keys_at(0), "");
    EXPECT_EQ(t.keys().Count(), 2);
    EXPECT_EQ(JSONObject("5").GetListAt(0), nullptr);
}

TEST(JSONObject, AddFieldParsesTextValues) {
    // A text value goes through the same parsing as the constructor, so "42" is stored as a number
    // and "abc" as a string.
    JSONObject o(Type::OBJECT);
    o.AddField("n", "42");
    o.AddField("s", "abc");
    EXPECT_EQ(Print(o), R"({"n":42,"s":"abc"})");
    EXPECT_EQ(o.GetField("n")->type(), Type::NUMBER);
    o.AddField("b", true);
    o.AddField("d", 0.5);
    o.AddField("i", 3);
    o.AddField("n", std::string("[1]"));  // replaces in place
    EXPECT_EQ(Print(o), R"({"n":[1],"s":"abc","b":true,"d":0.5,"i":3})");
    // Five keys, not six: the second "n" took the slot of the first, which also keeps it at the
    // front.
    EXPECT_EQ(o.keys().Count(), 5);
    EXPECT_EQ(o.keys()[4], "i");
    // Removal also updates the key list: "b" moves from position 2 to 1 once "s" is gone.
    o.RemoveField("s");
    EXPECT_EQ(o.keys().Count(), 4);
    EXPECT_EQ(o.keys()[1], "b");
    EXPECT_EQ(Print(o, true),
              "{\n\t\"n\": [\n\t\t1\n\t],\n\t\"b\": true,\n\t\"d\": 0.5,\n\t\"i\": 3\n}");
    // An empty object stays on one line even in pretty form.
    EXPECT_EQ(Print(JSONObject(Type::OBJECT), true), "{}");

    JSONObject a(Type::ARRAY);
    a.AddField(1);
    a.AddField("x");
    a.AddField(false);
    a.AddField(1.5);
    a.Add(Make("{}"));
    EXPECT_EQ(Print(a), R"([1,"x",false,1.5,{}])");
    // Writing past the end fills the gap with nulls. The list holds five values, so position 7
    // adds nulls at 5 and 6 and ends with eight.
    a.SetField(7, Make("9"));
    EXPECT_EQ(Print(a), R"([1,"x",false,1.5,{},null,null,9])");
    EXPECT_THROW(a.SetField(-1, Make("9")), engine::json::JsonError);
    a.Clear();
    EXPECT_EQ(a.list_count(), 0);
    // Clear needs a container; on a number it throws and does not log.
    EXPECT_THROW(JSONObject("1").Clear(), engine::json::JsonError);
}

// Runs each wrong edit on fresh values and expects exactly one log line of the given level and
// text, with both values printing as before.
TEST(JSONObject, WrongTypesLogAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(JSONObject& arr, JSONObject& obj)> run;
        engine::LogLevel level;
        const char* text;
    };
    const Case cases[] = {
        {"field on array", [](JSONObject& arr, JSONObject&) { arr.AddField("x", 1); },
         engine::LogLevel::Warning, "tried to add a field to a non-object JSONObject1."},
        {"add null", [](JSONObject& arr, JSONObject&) { arr.Add(nullptr); },
         engine::LogLevel::Error, "ERROR! OBJ IS NULL,DO NOT TRY TO ADD A NULL VALUE."},
        {"field null",
         [](JSONObject&, JSONObject& obj) {
             // A bare nullptr could match more than one AddField overload, so the cast names the
             // pointer version.
             obj.AddField("x", static_cast<const JSONObject*>(nullptr));
         },
         engine::LogLevel::Error, "ERROR! OBJ IS NULL,DO NOT TRY TO ADD A NULL VALUE."},
        {"set index null", [](JSONObject& arr, JSONObject&) { arr.SetField(0, nullptr); },
         engine::LogLevel::Error, "ERROR! OBJ IS NULL,DO NOT TRY TO ADD A NULL VALUE."},
        {"add to object", [](JSONObject&, JSONObject& obj) { obj.AddField(1); },
         engine::LogLevel::Error, "tried to add an object to a non-array JSONObject1."},
        {"set index on object", [](JSONObject&, JSONObject& obj) { obj.SetField(0, Make("1")); },
         engine::LogLevel::Warning, "tried to add a field to a non-ARRAY JSONObject1."},
        {"remove on array", [](JSONObject& arr, JSONObject&) { arr.RemoveField("x"); },
         engine::LogLevel::Warning, "tried to add a field to a non-object JSONObject1."},
        {"merge into array", [](JSONObject& arr, JSONObject&) { arr.MergeTotalField(Make("{}")); },
         engine::LogLevel::Error, "cur JSONObject can't merge"},
        {"add total null", [](JSONObject&, JSONObject& obj) { obj.AddTotalField(nullptr); },
         engine::LogLevel::Error, "cur JSONObject can't merge"},
        {"bad merge", [](JSONObject& arr, JSONObject&) { arr.Merge(Bytes({0x08})); },
         engine::LogLevel::Error, "JSON FORMAT ERROR2!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JSONObject arr("[1]");
        JSONObject obj(R"({"k":1})");
        // Capture starts after both values are built, so the count covers the edit alone.
        LogCapture log;
        c.run(arr, obj);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].level, c.level);
        EXPECT_EQ(log.messages[0].text, c.text);
        EXPECT_EQ(Print(arr), "[1]");
        EXPECT_EQ(Print(obj), R"({"k":1})");
    }
}

// Shows that Copy makes a new wrapper around the same nodes: a field added through the copy
// appears in the first object, but the first object's key list does not follow until SetKeys
// rebuilds it.
TEST(JSONObject, CopySharesTheTree) {
    auto first = Make(R"({"a":1})");
    EXPECT_EQ(first->keys().Count(), 1);
    JSONObjectPtr copy = first->Copy();
    copy->AddField("b", 2);
    EXPECT_EQ(Print(*first), R"({"a":1,"b":2})");
    EXPECT_EQ(first->keys().Count(), 1);  // stale until rebuilt
    first->SetKeys();
    EXPECT_EQ(first->keys().Count(), 2);
    // Without a node there is nothing to share, and Copy returns a null pointer.
    EXPECT_EQ(JSONObject(static_cast<Type>(9)).Copy(), nullptr);

    // Adding one object's node in two places shares it, so printing fails.
    JSONObject holder(Type::OBJECT);
    auto child = Make("[1]");
    holder.AddField("x", child);
    holder.AddField("y", child);
    EXPECT_FALSE(holder.print(false));
    // ToString reports the same failure as print, through an empty optional.
    EXPECT_EQ(holder.ToString(true), std::nullopt);
}

TEST(JSONObject, TotalFields) {
    auto merged = Make(R"({"a":1,"b":2})");
    // For a key on both sides the incoming value wins here: a goes from 1 to 2. AddTotalField
    // below keeps the existing 1. Both append the new key c and update the key list.
    merged->MergeTotalField(Make(R"({"a":2,"c":3})"));
    EXPECT_EQ(Print(*merged), R"({"a":2,"b":2,"c":3})");
    EXPECT_EQ(merged->keys().Count(), 3);

    auto added = Make(R"({"a":1,"b":2})");
    added->AddTotalField(Make(R"({"a":2,"c":3})"));
    EXPECT_EQ(Print(*added), R"({"a":1,"b":2,"c":3})");
    EXPECT_EQ(added->keys_at(2), "c");
}

TEST(JSONObject, BinaryMerge) {
    JSONObject o(Bytes({0x0F, 1, 0, 0, 0, 0x0D, 1, 0, 0, 0, 'a', 0x0A}), true);
    EXPECT_EQ(o.keys().Count(), 1);
    // An empty delta is refused with false, and the later checks still find the field a.
    EXPECT_FALSE(o.Merge({}));
    // {"b":{"c":1}}
    EXPECT_TRUE(o.Merge(Bytes({0x0F, 1, 0, 0, 0,    0x0D, 1, 0, 0, 0,   'b',  0x0F,
                               1,    0, 0, 0, 0x0D, 1,    0, 0, 0, 'c', 0x01, 1})));
    EXPECT_EQ(Print(o), R"({"a":true,"b":{"c":1}})");
    EXPECT_EQ(o.keys().Count(), 2);
    // {"a":null} removes a.
    EXPECT_TRUE(o.Merge(Bytes({0x0F, 1, 0, 0, 0, 0x0D, 1, 0, 0, 0, 'a', 0x0C})));
    EXPECT_EQ(Print(o), R"({"b":{"c":1}})");
    EXPECT_EQ(o.keys().Count(), 1);
    // A scalar delta replaces the value.
    EXPECT_TRUE(o.Merge(Bytes({0x0A})));
    EXPECT_EQ(o.type(), Type::BOOL);
    // A table delta into a scalar fails and logs.
    LogCapture log;
    EXPECT_FALSE(o.Merge(Bytes({0x0F, 1, 0, 0, 0, 0x0D, 1, 0, 0, 0, 'a', 0x0A})));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"JSON FORMAT ERROR2!"});
    // The failed merge leaves the earlier value in place.
    EXPECT_EQ(Print(o), "true");
}

// Eight threads parse and print objects of their own while all of them read one shared object. The
// total reaches 8 * 500 = 4000 only if every round in every thread gave the right result.
TEST(JSONObject, ParsesAndPrintsFromManyThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    auto shared = Make(R"({"list":[1,2,3],"name":"x"})");
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                JSONObject o("{\"t\":" + std::to_string(t) + ",\"i\":" + std::to_string(i) + "}");
                auto field = shared->GetField("list");  // counted references from every thread
                // Odd and even rounds alternate between compact and pretty printing.
                if (o.print(i % 2 == 0).has_value() && field && field->list_count() == 3 &&
                    shared->print(false) == R"({"list":[1,2,3],"name":"x"})")
                    good.fetch_add(1);
            }
        });
    }
    // The threads hold references to locals of this test, so they must end before the count is
    // read and the locals go away.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(good.load(), 8 * 500);
}

// Adding an object to itself, or to a value inside it, is a misuse like the others: an
// error line, nothing changes, nothing is thrown.
TEST(JSONObject, AddingItselfLogsAndChangesNothing) {
    // Each edit gets the outer value and a value inside it, which lets one table cover both adding
    // a value to itself and adding it further down its own tree. Either would make a cycle.
    struct Case {
        const char* name;
        const char* start;
        void (*edit)(JSONObject& self, JSONObject& child);
        const char* after;
    };
    const Case cases[] = {
        {"Add itself", "[1,[]]", [](JSONObject& self, JSONObject&) { self.Add(&self); }, "[1,[]]"},
        {"AddField itself", "{\"a\":{}}",
         [](JSONObject& self, JSONObject&) { self.AddField("me", &self); }, "{\"a\":{}}"},
        {"SetField itself", "[1,[]]",
         [](JSONObject& self, JSONObject&) { self.SetField(0, &self); }, "[1,[]]"},
        {"into a value it holds", "[1,[]]",
         [](JSONObject& self, JSONObject& child) { child.Add(&self); }, "[1,[]]"},
        {"a field into a value it holds", "{\"a\":{}}",
         [](JSONObject& self, JSONObject& child) { child.AddField("up", &self); }, "{\"a\":{}}"},
    };
    for (const Case& c : cases) {
        JSONObject self(c.start);
        // Array cases hold the inner value at position 1, object cases under "a"; new rows must
        // keep to this layout.
        const JSONObjectPtr child =
            self.IsArray() ? self.GetListAt(1) : self.GetField(std::string_view("a"));
        ASSERT_TRUE(child) << c.name;
        LogCapture log;
        EXPECT_NO_THROW(c.edit(self, *child)) << c.name;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"tried to add a JSONObject to itself or "
                                                         "to a value it holds, JSONObject1."})
            << c.name;
        EXPECT_EQ(Print(self), c.after) << c.name;
    }
    // A negative position still raises, as it always has.
    JSONObject list("[]");
    // A valid value, so that the position alone is the reason for the throw.
    JSONObject one(1);
    EXPECT_THROW(list.SetField(-1, &one), engine::json::JsonError);
}
