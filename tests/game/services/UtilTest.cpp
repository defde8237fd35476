/*
 * Checks the helpers of Util and Utils: device and path texts, time and number formats, parameter
 * lists, and searches and changes in the scene tree. The device tests install figures and clear
 * the texts that Util keeps. The tree tests build the same small tree in a new scene each time and
 * compare returned pointers with its nodes. The format tests compute a table of texts first and
 * then compare it row by row.
 */
#include "game/services/Util.h"
#include "game/services/Utils.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/app/FrameLoop.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "support/LogCapture.h"
#include "support/TempPackage.h"

namespace game {
// In the game's namespace, as the game's own components are.
class UtilTestMarker : public engine::Component {};
}  // namespace game

namespace {

using game::Util;
using Marker = game::UtilTestMarker;

class UtilDevice : public testing::Test {
protected:
    void TearDown() override { engine::DeviceInfo::Reset(); }
    static void Model(std::string model, std::string os = "Android OS 11") {
        engine::DeviceFigures f;
        f.model = std::move(model);
        f.operatingSystem = std::move(os);
        engine::DeviceInfo::Set(f);
        // Util keeps its device texts after the first use, so without this reset a second model in
        // the same test would still give the first text.
        Util::ResetState();
    }
};

TEST_F(UtilDevice, DeviceAndOsTexts) {
    // The model is cut at its first comma, blanks and line breaks become underscores, and the rest
    // is escaped byte by byte, so the two UTF-8 bytes of é give %c3%a9. An empty model reads
    // "none".
    const struct {
        const char* model;
        const char* want;
    } devices[] = {{"Pixel 5,extra text", "Pixel_5"},
                   {"", "none"},
                   {"a&b", "a%26b"},
                   {"line\nbreak", "line_break"},
                   {"Standard PC (Q35 + ICH9, 2009)", "Standard_PC_(Q35_%2b_ICH9"},
                   {"é~*.-_", "%c3%a9~*.-_"}};
    for (const auto& c : devices) {
        Model(c.model);
        EXPECT_EQ(Util::GetDevice(), c.want) << c.model;
    }
    Model("x", "Android OS 11 / API-30");
    EXPECT_EQ(Util::GetOS(), "Android_OS_11_%2f_API-30");
    Model("x", "");
    EXPECT_EQ(Util::GetOS(), "none");
}

TEST_F(UtilDevice, DescriptionsAreKept) {
    Model("first");
    EXPECT_EQ(Util::GetDevice(), "first");
    // Sets the figures directly, because Model would also clear the kept text that this test is
    // about.
    engine::DeviceFigures f;
    f.model = "second";
    engine::DeviceInfo::Set(f);
    EXPECT_EQ(Util::GetDevice(), "first");
}

TEST(Util, UrlEscapeCoversEveryPunctuationByte) {
    std::string all;
    // Covers printable ASCII, 0x20 to 0x7E. A space becomes '+' and a real '+' becomes %2b, so the
    // two stay distinct. Besides letters and digits, just ()*-._~ pass unchanged.
    for (int c = 0x20; c < 0x7F; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(Util::UrlEscape(all),
              "+%21%22%23%24%25%26%27()*%2b%2c-.%2f0123456789%3a%3b%3c%3d%3e%3f%40"
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ%5b%5c%5d%5e_%60abcdefghijklmnopqrstuvwxyz%7b%7c%7d~");
    // Control bytes are escaped too, with two hex digits even for 0x01.
    EXPECT_EQ(Util::UrlEscape(std::string("\x01\x7F", 2)), "%01%7f");
}

TEST_F(UtilDevice, IosModels) {
    // The id is the number between the family name and the comma or the end of the text, so
    // "iPod9" gives 9. Without a valid number the call fails with id 0 but still reports the
    // family; a model of no known family gives Unknown.
    const struct {
        const char* model;
        bool ok;
        Util::iOSDeviceType type;
        int id;
    } cases[] = {{"iPhone10,3", true, Util::iOSDeviceType::iPhone, 10},
                 {"iPad7,1", true, Util::iOSDeviceType::iPad, 7},
                 {"iPod9", true, Util::iOSDeviceType::iPod, 9},
                 {"iPhone,1", false, Util::iOSDeviceType::iPhone, 0},
                 {"iPhoneX,1", false, Util::iOSDeviceType::iPhone, 0},
                 {"Pixel 5", false, Util::iOSDeviceType::Unknown, 0}};
    for (const auto& c : cases) {
        Model(c.model);
        // The outputs start with values that no failing row expects, so a failure that left them
        // unwritten would show.
        Util::iOSDeviceType type = Util::iOSDeviceType::iPad;
        int id = -1;
        EXPECT_EQ(Util::GetiOSDeviceType(type, id), c.ok) << c.model;
        EXPECT_EQ(type, c.type) << c.model;
        EXPECT_EQ(id, c.id) << c.model;
    }
}

TEST(Util, FolderPaths) {
    engine::Paths::SetPersistentDataPath("/data/greenhex");
    engine::Paths::SetPackagePath("/opt/greenhex/content");
    EXPECT_EQ(Util::GetPersistentDataPath(), "/data/greenhex/");
    EXPECT_EQ(Util::GetStreamingAssetsPath(), "/opt/greenhex/content/StreamingAssets/");
    testing_support::LogCapture log;
    EXPECT_EQ(Util::GetAssetPath(), "jar:file:///opt/greenhex/content!/assets/");
    // The vector holds two equal entries: the one call to GetAssetPath logs its path twice at
    // error level.
    EXPECT_EQ(log.Errors(), std::vector<std::string>(
                                2, "GetAssetPath jar:file:///opt/greenhex/content!/assets/"));
    // The paths are process-wide, so the folders set above must not reach later tests.
    engine::Paths::Reset();
}

TEST(Util, DurationTexts) {
    // 90061 is 86400 + 3600 + 60 + 1 seconds. SecToHMS lets the hours run on to 25, SecToDHMS
    // splits off the day and leaves out hours when there are none, and SecToString writes just the
    // units that are not zero. Negative input gives the zero text.
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {Util::TimeFormat(5), "05"},
        {Util::TimeFormat(0), "00"},
        {Util::TimeFormat(123), "123"},
        {Util::SecToHMS(90061), "25:01:01"},
        {Util::SecToHMS(-3), "00:00:00"},
        {Util::SecToHM(3660), "01:01"},
        {Util::SecToDHMS(90061), "1d 01:01:01"},
        {Util::SecToDHMS(59), "00:59"},
        {Util::SecToDHMS(3600), "01:00:00"},
        {Util::SecToDHMS(-5), "00:00"},
        {Util::SecToString(0), "0s"},
        {Util::SecToString(3661), "1h1m1s"},
        {Util::SecToString(3600), "1h"},
        {Util::SecToString(90061), "1d1h1m1s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Util, ClockTextsAreUtc) {
    setenv("TZ", "Asia/Shanghai", 1);  // must not matter
    // Makes the C library take up the changed zone. A helper that used local time would now be
    // eight hours ahead and fail the rows below.
    tzset();
    const long long t = 1700000000;  // 2023-11-14 22:13:20 UTC
    // In the 12-hour formats the hours 0 and 12 are both written as 12: 60 seconds is 12:01 AM,
    // and 43200 + 60 is 12:01 PM. The time -1 is the last second of 1969, and 951782400 falls on
    // the leap day of 2000, a century year that has one.
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {Util::SecTo24HMS(0), "00:00:00"},
        {Util::SecToYMDHMS(t), "11/14/2023 22:13:20"},
        {Util::SecTo24HM(t), "22:13"},
        {Util::SecTo24HMS(t), "22:13:20"},
        {Util::GetHourTime(t), "22:13"},
        {Util::GetMonthDayTimeTelve(t), "Nov 14,10:13 PM"},
        {Util::GetMonthDayTime(t), "11-14 22:13:20"},
        {Util::GetYearMonthDayTime(t), "2023.11.14 22:13:20"},
        {Util::GetFormatTime(t), "2023-11-14 10:13 PM"},
        {Util::GetFormatTime(43200 + 60), "1970-01-01 12:01 PM"},
        {Util::GetFormatTime(60), "1970-01-01 12:01 AM"},
        {Util::GetTimeString(t), "November 14,22:13 PM"},
        {Util::SecToYMDHMS(-1), "12/31/1969 23:59:59"},
        {Util::SecToYMDHMS(951782400), "02/29/2000 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(Util::UnixTimeToDateTime(t).time_since_epoch().count(), t);
    // The zone belongs to the whole process, so TZ is removed and read again before other tests
    // run.
    unsetenv("TZ");
    tzset();
}

TEST(Util, NumberTexts) {
    // The second argument limits the decimals, and zeros at the end are dropped, so 5000 gives
    // "5k". With 0 or -1 the decimals are not cut. The suffix is chosen before rounding, which
    // makes 999999 "1000k" and not "1m". Values below 1000, negative ones included, keep plain
    // digits, and 10^15 is held at "999.99t".
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {Util::LongValueToString(999, 2), "999"},
        {Util::LongValueToString(-5000, 2), "-5000"},
        {Util::LongValueToString(1234, 2), "1.23k"},
        {Util::LongValueToString(1235, 2), "1.24k"},  // 7 digits first, then half up
        {Util::LongValueToString(5000, 2), "5k"},
        {Util::LongValueToString(999999, 2), "1000k"},
        {Util::LongValueToString(1500000, 2), "1.5m"},
        {Util::LongValueToString(2500000000LL, 1), "2.5b"},
        {Util::LongValueToString(3210000000000LL, 2), "3.21t"},
        {Util::LongValueToString(1000000000000000LL, 2), "999.99t"},
        {Util::LongValueToString(1234, 0), "1.234k"},
        {Util::LongValueToString(1234567, -1), "1.234567m"},
        {Util::LongValueToCommaString(0), "0"},
        {Util::LongValueToCommaString(999), "999"},
        {Util::LongValueToCommaString(1000), "1,000"},
        {Util::LongValueToCommaString(1234567), "1,234,567"},
        {Util::LongValueToCommaString(-1234567), "-1,234,567"},
        {Util::LongValueToCommaString(LLONG_MIN), "-9,223,372,036,854,775,808"},
    };
    // The LLONG_MIN row matters because its positive counterpart does not fit long long: negating
    // the value before grouping its digits would overflow.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Util, Md5OfRfc1321Vectors) {
    EXPECT_EQ(Util::GetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::GetMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::GetMd5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Util, RandomRangeIncludesBothEnds) {
    EXPECT_EQ(Util::RandomRange(4, 4), 4);
    std::set<int> seen;
    // With even odds, the chance that 200 draws miss a given one of three values is (2/3)^200,
    // which is negligible. A draw outside the range would show up in the set as well.
    for (int i = 0; i < 200; ++i)
        seen.insert(Util::RandomRange(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // The upper end is included, so adding 1 to it to get an open range would overflow at INT_MAX.
    const int top = Util::RandomRange(INT_MAX - 1, INT_MAX);
    EXPECT_GE(top, INT_MAX - 1);
}

TEST(Util, RoundHalvesToEven) {
    // 2.5 goes down to 2 and 3.5 up to 4, where rounding away from zero would give 3 and 4.
    EXPECT_EQ(Util::Round({2.5f, 3.5f, -2.5f}), (engine::Vec3{2, 4, -2}));
    EXPECT_EQ(Util::Round({2.4f, -0.6f, 7.0f}), (engine::Vec3{2, -1, 7}));
}

TEST(Util, ParamTexts) {
    // Null gives an empty text, not an empty pair of brackets.
    EXPECT_EQ(Util::AddParam(nullptr), "");
    EXPECT_EQ(Util::AddParam(12), "[12]");
    EXPECT_EQ(Util::AddParam(std::string("a")), "[a]");
    EXPECT_EQ(Util::AddParam(1.5f), "[1.5]");
    EXPECT_EQ(Util::AddParam(true), "[True]");
    EXPECT_EQ(Util::AddParam(engine::Int2{3, -2}), "[(3, -2)]");
    EXPECT_EQ(Util::AddParamList(nullptr), "");
    const std::vector<std::string> list = {"a", "b"};
    EXPECT_EQ(Util::AddParamList(&list), "[a][b]");

    using V = std::vector<std::string>;
    EXPECT_EQ(Util::GetParamList("[x][y]"), (V{"x", "y"}));
    EXPECT_EQ(Util::GetParamList(Util::AddParamList(&list)), list);
    EXPECT_EQ(Util::GetParamList("no brackets"), V{});
    EXPECT_EQ(Util::GetParamList(""), V{});
    // The "a" appears three times: once for itself and once for each of the two characters outside
    // the brackets.
    EXPECT_EQ(Util::GetParamList("[a]xy[b]"), (V{"a", "a", "a", "b"}));
    // The bracket left open at the end adds no entry.
    EXPECT_EQ(Util::GetParamList("[a]["), (V{"a"}));
}

TEST(Util, TypeNames) {
    // The prefixes game:: and engine:: are removed, and so is a leading UI after them. Names from
    // other namespaces stay whole.
    EXPECT_EQ(Util::TypeDisplayName("game::UIPanel"), "Panel");
    EXPECT_EQ(Util::TypeDisplayName("game::FramesPerSecond"), "FramesPerSecond");
    EXPECT_EQ(Util::TypeDisplayName("engine::Component"), "Component");
    EXPECT_EQ(Util::TypeDisplayName("TovoGame::LogManager"), "TovoGame::LogManager");
    EXPECT_EQ(Util::GetName<engine::Component>(), "Component");
}

// --- scene tree ------------------------------------------------------------------------

class UtilTree : public testing::Test {
protected:
    using Node = engine::SceneObject;
    void SetUp() override {
        // A new scene for each test keeps scene-wide lookups such as FindActive and
        // FindCameraForLayer from meeting nodes of an earlier test.
        engine::SceneManager::NewScene("Untitled");
        // root ─┬─ a ─┬─ x (inactive) ── t
        //       │     └─ t2
        //       └─ b ─── x
        root = Node::Create("root");
        a = Node::Create("a", root);
        b = Node::Create("b", root);
        xHidden = Node::Create("x", a);
        t = Node::Create("t", xHidden);
        t2 = Node::Create("t2", a);
        xShown = Node::Create("x", b);
        // Of the two nodes named x, the one met first is inactive, so a result shows whether a
        // search skips inactive nodes.
        xHidden->SetActive(false);
    }
    void TearDown() override { engine::FrameLoop::Reset(); }

    // Plain pointers into the scene, set anew by SetUp; the fixture does not own the nodes.
    Node *root, *a, *b, *xHidden, *t, *t2, *xShown;
};

TEST_F(UtilTree, BreadthFirstSearches) {
    // Both x nodes lie on the same level, and the one below a comes first because a was created
    // before b. The start node itself can match too.
    EXPECT_EQ(Util::GetTrans(root, "x"), xHidden);
    EXPECT_EQ(Util::GetTrans(root, "root"), root);
    EXPECT_EQ(Util::GetTrans(root, "none"), nullptr);
    testing_support::LogCapture log;
    EXPECT_EQ(Util::GetTrans(nullptr, "x"), nullptr);
    EXPECT_EQ(Util::GetAllTransContains(nullptr, "x"), std::nullopt);
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, "[GetTrans error.]: x"));

    // "root" also contains a t. After it the order goes by level: t2 is two levels down, t three.
    EXPECT_EQ(*Util::GetAllTransContains(root, "t"), (std::vector<Node*>{root, t2, t}));
    std::unordered_map<std::string, Node*> found;
    Util::GetAllTrans(root, {"x", "t", "missing"}, found);
    // A name that is not found gets no entry. The size has to be checked before the lookups below,
    // since operator[] would insert an absent name.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(found["x"], xHidden);
    EXPECT_EQ(found["t"], t);
    // a counts as excluded because its child t2 is on the list; below b there is no such node.
    EXPECT_TRUE(Util::IsInExcludeList({"nope", "t2"}, a));
    EXPECT_FALSE(Util::IsInExcludeList({"t2"}, b));
}

TEST_F(UtilTree, GetAllTransStopsAtAMatch) {
    Node::Create("x", xShown);  // below a match: not searched
    EXPECT_EQ(Util::GetAllTrans(root, "x"), (std::vector<Node*>{xHidden, xShown}));
}

TEST_F(UtilTree, RelationsAndPaths) {
    // A node counts as its own child.
    EXPECT_TRUE(Util::IsChild(a, a));
    EXPECT_TRUE(Util::IsChild(root, t));
    EXPECT_FALSE(Util::IsChild(b, t));
    EXPECT_FALSE(Util::IsChild(nullptr, t));
    // Takes the descendant first, whereas Util::IsChild takes the ancestor first.
    EXPECT_TRUE(game::Utils::CheckIsChild(t, a));
    EXPECT_EQ(Util::GetHierarchy(t), "\"root/a/x/t\"");
}

TEST_F(UtilTree, ActivationAndLayers) {
    // t is off because its parent x is. Since a was on already, the call below must reach down the
    // tree and switch x on.
    EXPECT_FALSE(Util::GetActive(t));
    Util::SetActive(a, true);
    EXPECT_TRUE(Util::GetActive(t));
    // Leaves root itself on but clears the own flag of the nodes below it, even of t three levels
    // down.
    Util::SetActiveChildren(root, false);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(t->activeSelf());
    EXPECT_FALSE(xShown->activeSelf());
    // Touches this one node, so t2 below it keeps the flag that was cleared above.
    Util::SetActiveSelf(a, true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(t2->activeSelf());
    Util::SetActiveSelf(nullptr, true);
    // The capture starts after the null call to SetActiveSelf, so the error checked below comes
    // from SetActive.
    testing_support::LogCapture log;
    Util::SetActive(nullptr, true);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[SetActive go null]."});

    Util::SetLayer(a, 19);
    EXPECT_EQ(t->layer(), 19);
    EXPECT_EQ(root->layer(), 0);
    game::Utils::SetLayer(root, 18);
    EXPECT_EQ(xShown->layer(), 18);
}

TEST_F(UtilTree, AddChildAndWidgets) {
    // Set before the call, because a new child takes over its parent's layer.
    root->SetLayer(20);
    Node* child = Util::AddChild(root);
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(child->layer(), 20);
    EXPECT_EQ(child->localScale(), engine::Vec3::One());
    Marker* m = Util::AddChild<Marker>(a);
    // The child is named after its component's type without game::, which is why the marker class
    // is declared in that namespace.
    EXPECT_EQ(m->sceneObject().name(), "UtilTestMarker");

    Marker* onT = t->AddComponent<Marker>();
    testing_support::LogCapture log;
    EXPECT_EQ(Util::GetOneWidget<Marker>(nullptr), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Get one Widget trans null!!"});
    EXPECT_EQ(Util::GetOneWidget<Marker>(a), onT) << "depth first: x/t comes before the new child";
    std::vector<Marker*> all;
    Util::GetAllWidget<Marker>(root, all);
    // Depth-first order again: t lies under the first child of a, so its marker precedes m,
    // although m was created earlier.
    EXPECT_EQ(all, (std::vector<Marker*>{onT, m}));
    // The search upwards begins at the node itself, so t finds its own marker. t2 has none on its
    // way up but finds m on a sibling.
    EXPECT_EQ(Util::FindInParents<Marker>(t), onT);
    EXPECT_EQ(Util::FindInParents<Marker>(t2), nullptr);
    EXPECT_EQ(Util::FindInBrother<Marker>(t2), m);
    // The marker on t is left out because t lies below the inactive x.
    EXPECT_EQ(Util::FindActive<Marker>(), std::vector<Marker*>{m});
}

TEST_F(UtilTree, AddChildCopiesATemplateOntoTheParentsLayer) {
    testing_support::TempPackage pkg;
    // The template differs from the expected copy in each point checked: it is inactive, moved
    // from the origin, and on layers 3 and 7. The copy must be active, at zero and on root's
    // layer, including its child Bulb.
    pkg.Write("Prefab/Lamp.json", R"({"name": "Lamp", "active": false, "position": [4, 5, 6],
        "layer": 3, "children": [{"name": "Bulb", "layer": 7}]})");
    pkg.MakeCurrent();
    root->SetLayer(19);
    Node* lamp = Util::AddChild(root, engine::TemplateRef{"Prefab/Lamp"});
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->parent(), root);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_EQ(lamp->localPosition(), engine::Vec3::Zero());
    EXPECT_EQ(lamp->Find("Bulb")->layer(), 19);
    testing_support::LogCapture log;
    // A template that does not exist gives null and one error, not an empty node.
    EXPECT_EQ(Util::AddChild(root, engine::TemplateRef{"Prefab/Gone"}), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(UtilTree, FindCameraForLayerTakesTheFirstActiveCameraThatDrawsIt) {
    auto* ui = Node::Create("UICamera")->AddComponent<engine::Camera>();
    ui->cullingMask = 1u << 5;
    auto* world = Node::Create("MainCamera")->AddComponent<engine::Camera>();
    world->cullingMask = (1u << 18) | (1u << 19);
    EXPECT_EQ(Util::FindCameraForLayer(5), ui);
    // The layer number wraps at the 32 bits of the mask: 51 selects bit 19, which the world camera
    // draws.
    EXPECT_EQ(Util::FindCameraForLayer(19 + 32), world);
    EXPECT_EQ(Util::FindCameraForLayer(20), nullptr);
    // No other camera draws layer 18, so with this one switched off the lookup must give null.
    world->sceneObject().SetActive(false);
    EXPECT_EQ(Util::FindCameraForLayer(18), nullptr);
}

TEST_F(UtilTree, FindTransSkipsInactiveUnlessAsked) {
    EXPECT_EQ(game::Utils::FindTrans(root, "x", false), xShown);
    EXPECT_EQ(game::Utils::FindTrans(root, "x", true), xHidden);
    // t is not reached because the search does not go below the inactive x.
    EXPECT_EQ(game::Utils::FindTrans(root, "t", false), nullptr);
    EXPECT_EQ(game::Utils::FindTrans(nullptr, "x", true), nullptr);
}

TEST_F(UtilTree, UiRootIsLookedUpAgainOnceGone) {
    // This miss must not be remembered, since the node created next has to be found.
    EXPECT_EQ(Util::UI_root(), nullptr);
    Node* ui = Node::Create("UI_root");
    EXPECT_EQ(Util::UI_root(), ui);
    // The node is gone at once, so a pointer kept from the call above may no longer be returned;
    // the lookup must find the new node of the same name.
    engine::DestroyImmediate(ui);
    Node* again = Node::Create("UI_root");
    EXPECT_EQ(Util::UI_root(), again);
}

}  // namespace
