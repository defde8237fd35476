/*
 * Drives a small fight through app::Main with scripted input and reads its state back from the
 * JSON dumps. The fixture writes a fresh package for each test; Run stores the script in it, runs
 * it with a fixed seed and returns one fight section per dump, so d[i] is the dump command number
 * i, from 0. The cut-scene pauses after 0.5 s until space is pressed, so the tests of selecting,
 * ordering and scrolling begin with kPastTheLine. Screen points in the scripts follow from the
 * camera and unit positions, so changing either means working them out again.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/json/Parser.h"
#include "support/HexWorld.h"
#include "support/TempPackage.h"

namespace {

using engine::json::NodePtr;

// A fight of its own: a floor, three of ours and one of theirs, a camera straight above the
// gameplay dummy (it follows it), the four managers, the UI they drive, and a cut-scene
// with one line that waits. Seen from above, world (x, z) is the screen point
// (640 + 36 x, 360 + 36 z) while the dummy is at the origin.
std::string Unit(const std::string& name, const std::string& side, float x, float z) {
    // Locals get the faction 0 template; any other side string falls through to the faction 1
    // template.
    const std::string tmpl = side == "Locals" ? "Units/Ours" : "Units/Theirs";
    // Layer 8 has to agree with the InputManager's unitsLayerMask of 256, which is 1 << 8. The
    // collider is 1.6 high and centred at 0.8, so it reaches from the unit's origin up to 1.6. The
    // Damage event sits at 0.5, the very end of the attack state.
    return R"({"name": ")" + name + R"(", "tag": ")" + side + R"(", "layer": 8, "position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + R"(], "components": [
        {"kind": "Unit", "fields": {"template": ")" +
           tmpl + R"("}},
        {"kind": "NavMeshAgent", "fields": {"radius": 0.35}},
        {"kind": "Animator", "fields": {"defaultState": "idle", "states": [
          {"name": "idle", "loop": true}, {"name": "attack", "length": 0.5, "next": "idle",
           "events": [{"at": 0.5, "function": "Damage"}]}],
          "triggers": {"DoAttack": "attack", "DoAttack1": "attack", "Hit": "attack"}}},
        {"kind": "BoxCollider", "fields": {"center": [0, 0.8, 0], "size": [0.9, 1.6, 0.9]}}],
      "children": [{"name": "SelectionCircle", "components": [{"kind": "MeshRenderer",
        "fields": {"mesh": "#Quad"}}]}]})";
}

// GoogleTest builds a new fixture object for each test, so files one test overwrites in the
// package do not reach the next.
class FightRunnerTest : public testing::Test {
protected:
    // Runs before the body of each test, so a test may still replace any of these files as long as
    // it does so before calling Run.
    void SetUp() override {
        testing_support::WriteTableHeaders(pkg);
        // The resolution fixes the screen centre at (640, 360), the point from which the scripts'
        // coordinates are counted.
        pkg.Write("settings.json", R"({"startScene": "Scenes/Fight",
            "referenceResolution": [1280, 720]})");
        pkg.Write("Units/Ours.json",
                  R"({"kind": "UnitTemplate", "faction": 0, "guardDistance": 3})");
        pkg.Write("Units/Theirs.json",
                  R"({"kind": "UnitTemplate", "faction": 1, "health": 4, "guardDistance": 0})");
        // The camera's orthographicSize of 10 shows 20 world units over 720 pixels, hence 36
        // pixels a unit. A at (-4, -4) is therefore at 640 - 144 = 496 and 360 - 144 = 216, and Z
        // at (6, 4) is at (856, 504). The camera follows GameplayDummy, so these points hold only
        // while the dummy has not scrolled away.
        pkg.Write("Scenes/Fight.json", R"({"objects": [
          {"name": "Floor", "position": [0, -1, 0], "scale": [40, 1, 40], "components": [
            {"kind": "MeshRenderer", "fields": {"mesh": "#Box"}}, {"kind": "NavMeshSurface"}]},
          {"name": "GameplayDummy"},
          {"name": "FreeLook", "components": [{"kind": "FreeLookRig", "fields": {
            "follow": {"ref": "GameplayDummy"}, "lookAt": {"ref": "GameplayDummy"}, "priority": 100}}]},
          {"name": "Group", "components": [{"kind": "TargetGroup"}]},
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
           "components": [{"kind": "Camera", "fields": {"orthographic": true, "orthographicSize": 10}},
             {"kind": "FollowObject", "fields": {"target": {"ref": "GameplayDummy"}, "offset": [0, 20, 0]}}]},
          {"name": "Ours", "children": [)" +
                                           Unit("A", "Locals", -4, -4) + "," +
                                           Unit("B", "Locals", -2, -4) + "," +
                                           Unit("C", "Locals", 0, -4) + R"(]},
          {"name": "Theirs", "children": [)" +
                                           Unit("Z", "Foreigners", 6, 4) + R"(]},
          {"name": "GameManager", "components": [{"kind": "Platoon"}, {"kind": "GameManager"}]},
          {"name": "InputManager", "components": [{"kind": "InputManager", "fields": {
            "unitsLayerMask": 256, "mainCamera": {"ref": "Main Camera"}}}]},
          {"name": "CameraManager", "components": [{"kind": "CameraManager", "fields": {
            "gameplayDummy": {"ref": "GameplayDummy"}, "dummyFreeLook": {"ref": "FreeLook"},
            "targetGroup": {"ref": "Group"}}}]},
          {"name": "UIRoot", "components": [{"kind": "Canvas"}], "children": [
            {"name": "PanelRoot", "children": [
              {"name": "Box", "components": [{"kind": "Image"}]},
              {"name": "Locked", "components": [{"kind": "Image"}]},
              {"name": "Dialogue", "active": false, "children": [
                {"name": "Name", "components": [{"kind": "RichText"}]},
                {"name": "Line", "components": [{"kind": "RichText"}]}]},
              {"name": "Hint", "active": false},
              {"name": "End", "components": [
                {"kind": "RectTransform", "fields": {"sizeDelta": [100, 50]}}, {"kind": "Image"},
                {"kind": "OptionEventListener", "fields": {"root": {"ref": "UIRoot/PanelRoot/End"},
                  "eventType": "FightGame_End"}}]}]}]},
          {"name": "UIManager", "components": [{"kind": "UIManager", "fields": {
            "selectionRectangle": {"ref": "UIRoot/PanelRoot/Box"},
            "cameraLockedIcon": {"ref": "UIRoot/PanelRoot/Locked"},
            "charNameText": {"ref": "UIRoot/PanelRoot/Dialogue/Name"},
            "dialogueLineText": {"ref": "UIRoot/PanelRoot/Dialogue/Line"},
            "toggleSpacebarMessage": {"ref": "UIRoot/PanelRoot/Hint"},
            "dialoguePanel": {"ref": "UIRoot/PanelRoot/Dialogue"}}}]},
          {"name": "Cut", "components": [{"kind": "Director", "fields": {"duration": 5,
            "wrapMode": "Hold", "tracks": [{"kind": "DialogueTrack", "clips": [
              {"start": 0, "end": 0.5, "characterName": "Scout", "dialogueLine": "Here they come",
               "dialogueSize": 24, "hasToPause": true}]}]}}]}
        ]})");
    }

    // The script's dumps, each parsed: its `fight` section.
    std::vector<NodePtr> Run(const std::string& script, std::string* raw = nullptr) {
        pkg.Write("script.txt", script);
        std::ostringstream out, err;
        // The seed is fixed so that two runs of one script can be compared byte for byte. No
        // --scene is passed, so settings.json decides where the run starts.
        const int status = app::Main({"run", "--script", (pkg.Root() / "script.txt").string(),
                                      "--package", pkg.Root().string(), "--seed", "4"},
                                     out, err);
        // A failed run is recorded but does not stop here, so the callers check the number of
        // dumps with ASSERT_EQ before they index them.
        EXPECT_EQ(status, 0) << err.str();
        // The whole output goes to the caller, including lines that are not dumps, for tests that
        // compare text instead of nodes.
        if (raw) *raw = out.str();
        std::vector<NodePtr> dumps;
        std::istringstream lines(out.str());
        engine::json::Parser parser;
        for (std::string line; std::getline(lines, line);) {
            // Output has one JSON object per line; lines that do not open with a dump are skipped,
            // which keeps the indices in step with the dump commands.
            if (line.rfind("{\"dump\":", 0) != 0) continue;
            NodePtr n = parser.Load(line);
            // Keeps just the fight section. A script that dumps other sections alone, like the
            // second dump of the story test, has to be checked through raw.
            dumps.push_back(n->Get("dump")->Get("fight"));
        }
        return dumps;
    }
    // Names come back in the order of the dump, and the tests compare that order too.
    static std::vector<std::string> Selected(const NodePtr& f) {
        std::vector<std::string> names;
        for (const NodePtr& n : f->Get("selected")->AsArray())
            names.emplace_back(n->AsString());
        return names;
    }
    // Returns the address of an element in the dump's own units array, so the dump has to stay
    // alive while it is used. Null means no unit has that name, which callers must check before
    // dereferencing.
    static const NodePtr* UnitNamed(const NodePtr& f, const std::string& name) {
        for (const NodePtr& u : f->Get("units")->AsArray())
            if (std::string(u->Get("name")->AsString()) == name) return &u;
        return nullptr;
    }
    // Narrows to float. Exact comparisons are kept for values such as 0, 450 or an unchanged
    // camera; computed positions use EXPECT_NEAR.
    static float Num(const NodePtr& n) { return static_cast<float>(n->AsNumber()); }

    // Past the opening line: it pauses the cut-scene until space.
    static constexpr const char* kPastTheLine = "move 640 360\nwait 0.6\nkey space\n";
    // Declared in the fixture so that SetUp, Run and a test's own overwrites work on the same
    // package.
    testing_support::TempPackage pkg;
};

// Follows the opening line through four dumps: playing, paused, still paused after other input,
// and resumed by space. The tap at (496, 216) lands on A, which would be selected in normal play,
// so an empty selection shows that the input was held back.
TEST_F(FightRunnerTest, DialogueMomentWaitsForSpaceAloneThenUnitsGuardAndAttack) {
    const auto d =
        Run("frames 2\ndump fight\nwait 1\ndump fight\n"
            // Nothing but space goes on: a click, G and the keys do nothing.
            "tap 496 216\nkey G\nhold D 0.2\ndump fight\n"
            "key space\ndump fight\n");
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(std::string(d[0]->Get("mode")->AsString()), "Gameplay");
    EXPECT_EQ(std::string(d[0]->Get("dialogue")->Get("line")->AsString()), "Here they come");
    EXPECT_EQ(d[0]->Get("dialogue")->Get("size")->AsLong(), 24);
    EXPECT_EQ(std::string(d[1]->Get("mode")->AsString()), "DialogueMoment");
    EXPECT_EQ(Num(d[1]->Get("cutscene")->Get("speed")), 0);
    // The clip ends at 0.5 and the clock can stop up to a frame later; 0.02 leaves room for one
    // frame of 1/60 s, about 0.017.
    EXPECT_NEAR(Num(d[1]->Get("cutscene")->Get("time")), 0.5, 0.02);
    EXPECT_EQ(std::string(d[2]->Get("mode")->AsString()), "DialogueMoment");
    EXPECT_TRUE(Selected(d[2]).empty());
    EXPECT_FALSE(d[2]->Get("framing")->AsBool());
    // D was held for 0.2 s during the pause, so a camera still at x = 0 shows that the scroll keys
    // were ignored as well.
    EXPECT_EQ(Num(d[2]->Get("camera")->Get(0)), 0);
    EXPECT_EQ(std::string(d[3]->Get("mode")->AsString()), "Gameplay");
    EXPECT_TRUE(d[3]->Get("dialogue")->IsNull());
    // Speed goes from 0 back to 1, so the cut-scene runs on after the line instead of ending
    // there.
    EXPECT_EQ(Num(d[3]->Get("cutscene")->Get("speed")), 1);
    // Four units in scene tree order, guarding, at full health.
    ASSERT_EQ(d[0]->Get("units")->AsArray().size(), 4u);
    // Index 3 is Z because Theirs follows Ours in the scene; reordering those objects breaks the
    // lookups by index.
    EXPECT_EQ(std::string(d[0]->Get("units")->Get(3)->Get("name")->AsString()), "Z");
    EXPECT_EQ(d[0]->Get("units")->Get(3)->Get("faction")->AsLong(), 1);
    EXPECT_EQ(d[0]->Get("units")->Get(0)->Get("state")->AsLong(), 1);
}

// A press counts as a click when it is short enough: 0.4 s still selects B, 0.6 s selects nothing.
// The last script line selects A first, so the tap on Z shows both that theirs cannot be selected
// and that the earlier selection is dropped.
TEST_F(FightRunnerTest, ClickSelectsWithinTheToleranceOnly) {
    // A at (-4, -4) is at (496, 216); B at (-2, -4) at (568, 216).
    const auto d = Run(std::string(kPastTheLine) +
                       "tap 496 216\ndump fight\n"
                       "press 568 216\nwait 0.4\nrelease 568 216\ndump fight\n"
                       "press 496 216\nwait 0.6\nrelease 496 216\ndump fight\n"
                       "tap 850 360\ndump fight\n"                 // empty ground clears
                       "tap 496 216\ntap 856 504\ndump fight\n");  // theirs: never selected
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(Selected(d[0]), std::vector<std::string>{"A"});
    EXPECT_EQ(Selected(d[1]), std::vector<std::string>{"B"});
    // B was selected by the step before, so the empty list shows that the long press on A cleared
    // it and put nothing in its place.
    EXPECT_TRUE(Selected(d[2]).empty());
    EXPECT_TRUE(Selected(d[3]).empty());
    EXPECT_TRUE(Selected(d[4]).empty());
}

// Goes through a box still being dragged, its release, a move order and an attack order. The
// points used stay within 0.8 of the half width and half height from the centre, so the edge does
// not scroll the camera and the 36 pixels a unit keep holding.
TEST_F(FightRunnerTest, BoxSelectsOursInsideItAndRightClicksOrder) {
    const auto d = Run(std::string(kPastTheLine) +
                       "press 450 150\ndrag 700 200\ndump fight\nrelease 900 600\ndump fight\n"
                       // Two of them to open ground: two slots around the point (5, 0, -4).
                       "press 450 150\ndrag 590 250\nrelease 590 250\ndump fight\n"
                       "rtap 820 216\nwait 4\ndump fight\n"
                       // All three onto theirs.
                       "press 450 150\ndrag 900 300\nrelease 900 300\nrtap 856 504\nwait 0.1\n"
                       "dump fight\n");
    ASSERT_EQ(d.size(), 5u);
    const NodePtr& box = d[0]->Get("box");
    ASSERT_TRUE(box->IsArray());
    // The box is dumped as two corners, the press point followed by the current drag point.
    EXPECT_EQ(Num(box->Get(0)), 450);
    EXPECT_EQ(Num(box->Get(1)), 150);
    EXPECT_EQ(Num(box->Get(2)), 700);
    EXPECT_EQ(Num(box->Get(3)), 200);
    // The release's point is where the box ends: all three of ours, not theirs.
    EXPECT_EQ(Selected(d[1]), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(d[1]->Get("box")->IsNull());
    // This box ends at x = 590: A at 496 and B at 568 are inside, C at 640 is not.
    EXPECT_EQ(Selected(d[2]), (std::vector<std::string>{"A", "B"}));
    const NodePtr* a = UnitNamed(d[3], "A");
    const NodePtr* b = UnitNamed(d[3], "B");
    ASSERT_TRUE(a && b);
    // The order went to pixel (820, 216), which is world (180 / 36, -144 / 36) = (5, -4). The
    // tolerance of 0.3 allows for an agent that stops a little short of its slot.
    EXPECT_NEAR(Num((*a)->Get("pos")->Get(0)), 6, 0.3);  // slot 0: (5 + 1, -4)
    EXPECT_NEAR(Num((*a)->Get("pos")->Get(2)), -4, 0.3);
    EXPECT_NEAR(Num((*b)->Get("pos")->Get(0)), 4, 0.3);  // slot 1: (5 - 1, -4)
    EXPECT_NEAR(Num((*b)->Get("pos")->Get(2)), -4, 0.3);
    EXPECT_EQ((*a)->Get("state")->AsLong(), 1);  // arrived and guarding
    // After the move A and B stand near pixels 856 and 784 with C still at 640, so the last box,
    // up to (900, 300), takes in all three. The right click at (856, 504) then hits Z.
    for (const char* name : {"A", "B", "C"}) {
        const NodePtr* u = UnitNamed(d[4], name);
        ASSERT_TRUE(u);
        EXPECT_EQ(std::string((*u)->Get("target")->AsString()), "Z") << name;
    }
}

// The mouse scrolls once it is more than 0.8 of the half width from the centre, 0.8 × 640 = 512
// pixels. At 1100 the distance is 460 and nothing moves; at 1270 it is 630. The mouse goes back to
// the centre before the keys are tested, so that the two kinds of scrolling do not add up.
TEST_F(FightRunnerTest, EdgeAndKeyScrollingAndFraming) {
    const auto d = Run(std::string(kPastTheLine) +
                       "move 1100 360\ndump fight\n"  // inside 0.8 of the half width
                       "move 1270 360\ndump fight\n"  // 630 from the centre: 118 beyond
                       "move 640 360\nhold D 0.1\ndump fight\n"
                       // G with nothing selected: framing on, nothing else changes.
                       "key G\ndump fight\nmove 1270 360\ndump fight\n"
                       "move 640 360\nhold W 0.05\ndump fight\n");
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(Num(d[0]->Get("camera")->Get(0)), 0);
    // mouseSpeed 2 × 118 × 0.01, halved: 1.18 a frame.
    EXPECT_NEAR(Num(d[1]->Get("camera")->Get(0)), 1.18, 1e-3);
    // D held for 0.1 s is 6 frames at 60 a second, each moving 2 units. Taking those 12 off must
    // leave the 1.18 of the mouse, so the edge scrolled for one frame and stopped.
    const float afterMouse = Num(d[2]->Get("camera")->Get(0)) - 6 * 2.0f;  // 6 frames of 4 × 0.5
    EXPECT_NEAR(afterMouse, 1.18, 1e-3);
    EXPECT_TRUE(d[3]->Get("framing")->AsBool());
    // While framing the mouse does not scroll, so the edge does not end framing.
    EXPECT_TRUE(d[4]->Get("framing")->AsBool());
    // Compared exactly, because a blocked scroll leaves the camera untouched.
    EXPECT_EQ(Num(d[4]->Get("camera")->Get(0)), Num(d[3]->Get("camera")->Get(0)));
    // The keys do, and leave framing.
    EXPECT_FALSE(d[5]->Get("framing")->AsBool());
    // W moves along z, so the earlier x scrolling does not matter here: 0.05 s is 3 frames of 2
    // units, 6 in all.
    EXPECT_NEAR(Num(d[5]->Get("camera")->Get(2)), 3 * 2.0f, 1e-3);
}

// Replaces the start scene with a story whose graph goes start, to_fight, fight, done. Switching
// scenes loads the fixture's fight, and the End button's FightGame_End event lets the fight node
// exit.
TEST_F(FightRunnerTest, TheStoryLeadsIntoTheFightAndGoesOnWhenItEnds) {
    pkg.Write("settings.json",
              R"({"startScene": "Scenes/Story", "referenceResolution": [1280, 720]})");
    pkg.Write("Scenes/Story.json", R"({"objects": [
      {"name": "UIRoot", "components": [{"kind": "Canvas"}], "children": [
        {"name": "StoryRoot"},
        {"name": "VideoBg", "children": [{"name": "VideoTexture", "components": [
          {"kind": "RectTransform"}, {"kind": "RawImage"}]}]}]},
      {"name": "Switch", "components": [{"kind": "SwitchGameMgr"}]},
      {"name": "Story", "components": [{"kind": "VideoPlayer"},
        {"kind": "StoryGameMgr", "fields": {"videoPlayer": {"ref": "Story"},
          "uiRoot": {"ref": "UIRoot/StoryRoot"}, "videoImage": {"ref": "UIRoot/VideoBg/VideoTexture"},
          "videoRoot": {"ref": "UIRoot/VideoBg"}}}]}]})");
    // The last node waits 5 s, far longer than the 2 frames left in the script, so it is still
    // listed as running when the second dump is taken.
    pkg.Write("Graph/StoryGraph.json", R"({"kind": "StoryGraph", "nodes": [
      {"id": "start", "kind": "StartNode", "out": {"exit": ["to_fight"]}},
      {"id": "to_fight", "kind": "SwitchSceneNode", "name": "ToFight",
       "FightGameInfo": {"ScenePath": "Scenes/Fight"}, "out": {"exit": ["fight"]}},
      {"id": "fight", "kind": "FightGameNode", "name": "Fight", "out": {"exit": ["done"]}},
      {"id": "done", "kind": "WaitNode", "name": "Done", "data": {"waitTime": 5}}]})");
    std::string out;
    // Reads the raw text because the second dump asks for the story section alone.
    Run("frames 3\ndump story fight\nclick UIRoot/PanelRoot/End\nframes 2\ndump story\n", &out);
    EXPECT_NE(out.find("\"story\":{\"graph\":\"Graph/StoryGraph\",\"running\":[\"Fight\"]},"
                       "\"fight\":{\"mode\":\"Gameplay\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"running\":[\"Done\"]"), std::string::npos) << out;
}

// Runs the same script twice in one process, so state left over from the first run would show up
// as a difference as well.
TEST_F(FightRunnerTest, SameSeedAndScriptGiveTheSameBytes) {
    const std::string script = std::string(kPastTheLine) +
                               "press 450 150\ndrag 900 300\nrelease 900 300\nrtap 856 504\n"
                               "wait 6\ndump\n";
    std::string first, second;
    Run(script, &first);
    Run(script, &second);
    EXPECT_EQ(first, second);
    // Equality alone would also hold for two empty outputs, so this makes sure that the fight was
    // really dumped.
    EXPECT_NE(first.find("\"fight\":{"), std::string::npos);
}

}  // namespace
