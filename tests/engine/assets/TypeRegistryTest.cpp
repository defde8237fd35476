/*
 * Checks access to registered fields and methods by name, for components and for plain structs.
 * Registration ties names to members; the tests then get, set, call, write and read through those
 * names and compare values and logged errors. A small text writer turns a record into one string
 * so that its whole output can be compared at once. Field access wants the exact type, while
 * method calls convert their argument.
 */
#include "engine/assets/TypeRegistry.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/assets/ComponentRegistry.h"
#include "engine/json/Parser.h"
#include "engine/scene/SceneObject.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;
using testing_support::LogCapture;

// Writes what it is given as compact JSON-like text, to compare whole outputs.
class TextWriter : public FieldWriter {
public:
    std::string text;

    FieldWriter& BeginObject() override { return Put("{"); }
    FieldWriter& EndObject() override { return Close("}"); }
    FieldWriter& BeginArray() override { return Put("["); }
    FieldWriter& EndArray() override { return Close("]"); }
    // Put("") adds the comma due before the key, if any. The flag then keeps the value that
    // follows from getting a comma of its own.
    FieldWriter& Key(std::string_view key) override {
        Put("");
        text += std::string(key) + ":";
        m_afterKey = true;
        return *this;
    }
    FieldWriter& String(std::string_view v) override { return Put("'" + std::string(v) + "'"); }
    FieldWriter& Int(long long v) override { return Put(std::to_string(v)); }
    // Cuts the six decimals of to_string to four characters: 0.5 becomes "0.50" and 1 becomes
    // "1.00".
    FieldWriter& Float(double v) override { return Put(std::to_string(v).substr(0, 4)); }
    FieldWriter& Bool(bool v) override { return Put(v ? "true" : "false"); }
    FieldWriter& Null() override { return Put("null"); }

private:
    // A comma is due unless the text is empty, a bracket was just opened or a key was just
    // written. After "{Index:4" the key Name therefore gives "{Index:4,Name:". Strings are quoted,
    // so a brace inside one is not taken for an opening bracket.
    FieldWriter& Put(const std::string& s) {
        if (!m_afterKey && !text.empty() && text.back() != '{' && text.back() != '[') text += ",";
        m_afterKey = false;
        text += s;
        return *this;
    }
    FieldWriter& Close(const char* s) {
        text += s;
        return *this;
    }
    bool m_afterKey = false;
};

// The values have a gap, so writing Angry as 7 cannot be confused with its position in the list.
enum class Mood { Calm = 1, Angry = 7 };

struct Pair {
    float delay = 0;
    int id = -1;
};

// Covers the shapes a record may contain: number, text, enum, list of records, map of lists and
// fixed array.
struct Row {
    int Index = 0;
    std::string Name;
    Mood mood = Mood::Calm;
    std::vector<Pair> Pairs;
    std::map<int, std::vector<int>> ByLevel;
    std::array<std::string, 2> Paths;
    int Hidden = 0;  // not registered
};

// The order of the Field calls is the order of the written output, which a test compares
// literally.
void RegisterRows() {
    TypeRegistry::Register<Pair>("Pair").Field("delay", &Pair::delay).Field("id", &Pair::id);
    TypeRegistry::Register<Row>("Row")
        .Field("Index", &Row::Index)
        .Field("Name", &Row::Name)
        .Field("mood", &Row::mood)
        .Field("Pairs", &Row::Pairs)
        .Field("ByLevel", &Row::ByLevel)
        .Field("Paths", &Row::Paths);
}

// Its methods take nothing, an int, a float or a string, so each kind of argument conversion has a
// target.
class Lamp : public Component {
public:
    float Brightness = 1;
    int Flashes = 0;
    std::string Said;
    Pair Trigger;

    void Flash() { ++Flashes; }
    void FlashTimes(int n) { Flashes += n; }
    void Dim(float by) { Brightness -= by; }
    bool Say(const std::string& text) {
        Said = text;
        return true;
    }
};

class BrightLamp : public Lamp {};  // its kind is not registered

void RegisterLamp() {
    ComponentRegistry::Register<Lamp>("Lamp")
        .Field("Brightness", &Lamp::Brightness)
        .Field("Trigger", &Lamp::Trigger)
        .Method("Flash", &Lamp::Flash)
        .Method("FlashTimes", &Lamp::FlashTimes)
        .Method("Dim", &Lamp::Dim)
        .Method("Say", &Lamp::Say);
}

class TypeRegistryTest : public testing::Test {
protected:
    // Each test gets a new lamp, so Flashes starts at 0 and Brightness at 1, as the sums below
    // assume.
    void SetUp() override {
        RegisterRows();
        RegisterLamp();
        lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    }
    Lamp* lamp = nullptr;
};

TEST_F(TypeRegistryTest, GetsAndSetsComponentFieldsByName) {
    EXPECT_EQ(GetField<float>(*lamp, "Brightness"), 1.0f);
    EXPECT_TRUE(SetField(*lamp, "Brightness", 0.25f));
    EXPECT_EQ(lamp->Brightness, 0.25f);
    // Through the base: the kind is found by the dynamic type.
    Component& base = *lamp;
    EXPECT_EQ(GetField<float>(base, "Brightness"), 0.25f);
    // Gives access to the member itself, not to a copy: the id written here shows up in the lamp.
    ASSERT_NE(FieldPointer<Pair>(base, "Trigger"), nullptr);
    FieldPointer<Pair>(base, "Trigger")->id = 9;
    EXPECT_EQ(lamp->Trigger.id, 9);

    // Wrong type, unknown field, unregistered kind: nothing happens.
    EXPECT_FALSE(SetField(*lamp, "Brightness", 2));
    EXPECT_FALSE(GetField<double>(*lamp, "Brightness"));
    EXPECT_FALSE(SetField(*lamp, "Colour", 1.0f));
    EXPECT_EQ(lamp->Brightness, 0.25f);
    BrightLamp* other = SceneObject::Create("Other")->AddComponent<BrightLamp>();
    // BrightLamp inherits Brightness, but the lookup goes by the exact kind and does not fall back
    // to Lamp.
    EXPECT_FALSE(GetField<float>(*other, "Brightness"));
}

TEST_F(TypeRegistryTest, CallsNamedMethodsWithConvertedArguments) {
    struct Case {
        const char* method;
        MethodArg arg;
        bool called;
    };
    // Text must be a number to its end, so "2" passes for an int and "2x" does not. An int widens
    // to a float, but 1.5 is not cut to an int, and a missing argument does not count as 0.
    const Case cases[] = {
        {"Flash", {}, true},
        {"Flash", std::string("ignored"), true},  // a method taking nothing drops the argument
        {"FlashTimes", 3, true},
        {"FlashTimes", std::string("2"), true},  // numbers may come as table text
        {"FlashTimes", std::string("2x"), false},
        {"FlashTimes", 1.5f, false},
        {"FlashTimes", {}, false},
        {"Dim", 0.25f, true},
        {"Dim", 0, true},
        {"Say", std::string("hello"), true},
        {"Say", true, false},
        {"Explode", {}, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count below covers that call alone.
        LogCapture log;
        EXPECT_EQ(CallMethod(*lamp, c.method, c.arg), c.called) << c.method;
        EXPECT_EQ(log.Errors().size(), c.called ? 0u : 1u) << c.method;
    }
    // Two plain flashes, then 3, then 2 from the text "2"; refused calls must add nothing.
    EXPECT_EQ(lamp->Flashes, 1 + 1 + 3 + 2);
    // 1 - 0.25 - 0, which a float holds exactly, so plain equality is fine.
    EXPECT_EQ(lamp->Brightness, 0.75f);
    EXPECT_EQ(lamp->Said, "hello");

    LogCapture log;
    CallMethod(*lamp, "FlashTimes", std::string("x"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Lamp.FlashTimes: expected int, got \"x\"");
}

TEST_F(TypeRegistryTest, MethodArgumentsComeFromFileValues) {
    json::Parser parser;
    // A whole number that fits an int becomes one, even when written 2.0. 1e12 is whole but
    // exceeds the int range, so it becomes a float, as 0.5 does.
    const json::NodePtr values = parser.Load(R"([null, true, 3, 2.0, 0.5, 1e12, "go", [1]])");
    const MethodArg expected[] = {std::monostate{}, true, 3, 2, 0.5f, 1e12f, std::string("go")};
    // Runs over the seven expected values; the eighth element, a list, is left for the refusal at
    // the end.
    for (size_t i = 0; i < std::size(expected); ++i) {
        MethodArg arg;
        ASSERT_TRUE(ReadMethodArg(values->Get(static_cast<int>(i)).get(), arg)) << i;
        EXPECT_EQ(arg, expected[i]) << i;
    }
    MethodArg arg;
    EXPECT_TRUE(ReadMethodArg(nullptr, arg));  // an absent argument is none
    EXPECT_FALSE(ReadMethodArg(values->Get(7).get(), arg));
}

TEST_F(TypeRegistryTest, WritesPlainRecordsFieldByFieldInRegistrationOrder) {
    Row row;
    row.Index = 4;
    row.Name = "a";
    row.mood = Mood::Angry;
    row.Pairs = {{0.5f, 2}, {1, 3}};
    // Level 2 is listed first, but std::map sorts its keys, so level 1 leads in the output.
    row.ByLevel = {{2, {7}}, {1, {}}};
    row.Paths = {"p", ""};
    row.Hidden = 5;
    TextWriter w;
    WriteFields(row, w);
    EXPECT_EQ(w.text,
              "{Index:4,Name:'a',mood:7,Pairs:[{delay:0.50,id:2},{delay:1.00,id:3}],"
              "ByLevel:{1:[],2:[7]},Paths:['p','']}");
    EXPECT_EQ(GetField<std::string>(row, "Name"), "a");
    EXPECT_FALSE(GetField<int>(row, "Hidden"));
}

TEST_F(TypeRegistryTest, ReadsNestedRecordsFromFiles) {
    json::Parser parser;
    // The name given here is the prefix of the logged errors.
    LoadContext ctx("Prefab/Lamp.json");
    const FieldInfo* trigger = ComponentRegistry::Find("Lamp")->FindField("Trigger");
    ASSERT_TRUE(trigger && trigger->read);
    EXPECT_EQ(trigger->type, "record");
    EXPECT_TRUE(trigger->read(static_cast<Component*>(lamp), *parser.Load(R"({"id": 12})"), ctx));
    EXPECT_EQ(lamp->Trigger.id, 12);

    // A bad member does not end the reading: id and nope are reported, the later delay is still
    // stored, and the result as a whole is false.
    LogCapture log;
    EXPECT_FALSE(trigger->read(static_cast<Component*>(lamp),
                               *parser.Load(R"({"id": "x", "nope": 1, "delay": 2})"), ctx));
    EXPECT_EQ(lamp->Trigger.delay, 2.0f);  // what fits is set
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Prefab/Lamp.json: Pair.id: expected int",
                                        "Prefab/Lamp.json: Pair: unknown field nope"}));
}

}  // namespace
