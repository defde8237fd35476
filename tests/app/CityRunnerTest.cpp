// A city guide driven through `greenhex run` with taps, drags and clicks only, on a
// package made here: an 8 x 6 grid under a camera looking straight down.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "support/HexWorld.h"

namespace {

using testing_support::TempPackage;

// Writes a small city package, plays scripts of touches against it through the run command and
// compares the city state that the scripts dump. Two helpers produce the JSON for buildings and
// button bars, and the fixture's setup assembles them with a graph and a scene before each test. A
// test turns ground points into screen points, joins them into a script and gets back one line per
// city dump, in script order. The scripts depend on the camera pose, the widget names and the
// building ids chosen in the setup, so these must change together.
std::string Building(const std::string& name, int id, double x, double z, int op = 0) {
    // The finished text, name included, must stay under 1024 characters: snprintf cuts off the
    // rest, and the JSON would lose its closing brackets.
    char buf[1024];
    std::snprintf(buf, sizeof buf, R"({"name": "%s", "layer": "StoryGameObject", "components": [
        {"kind": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [0.9, 1, 0.9]}},
        {"kind": "Animator", "fields": {"states": [{"name": "Up", "length": 1},
          {"name": "Merge", "length": 1}]}},
        {"kind": "SceneEventListener2", "fields": {"CenterPos": [%g, %g], "BuildingId": %d,
          "curOperation": %d}}],
      "children": [{"name": "OperationUIRoot", "position": [0, 1, 0]}]})",
                  name.c_str(), x, z, id, op);
    return buf;
}

// A bar with its buttons 120 pixels above the building, clear of it.
std::string Widget(const std::string& name) {
    // The button centres are 80 pixels apart and each button is 60 wide, which leaves a gap of 20,
    // so a click can't hit both. The refs are paths below the template's root, and the scripts
    // repeat them after the clone's name, as in Build(Clone)/Root/Yes.
    return R"({"name": ")" + name + R"(", "components": [{"kind": "RectTransform",
        "fields": {"sizeDelta": [0, 0]}}, {"kind": "CommonBuildingUI", "fields": {
        "BtnRoot": {"ref": "Root"}, "BtnConfirm": {"ref": "Root/Yes"},
        "BtnRefuse": {"ref": "Root/No"}}}],
      "children": [{"name": "Root", "components": [{"kind": "RectTransform"}], "children": [
        {"name": "Yes", "position": [-40, 120, 0], "components": [{"kind": "RectTransform",
          "fields": {"sizeDelta": [60, 40]}}, {"kind": "Image"}]},
        {"name": "No", "position": [40, 120, 0], "components": [{"kind": "RectTransform",
          "fields": {"sizeDelta": [60, 40]}}, {"kind": "Image"}]}]}]})";
}

// GoogleTest makes a new fixture object for each test, so files and scripts written by one test
// don't reach the next.
class CityRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::WriteTableHeaders(pkg);
        pkg.Write("settings.json", R"({"startScene": "Scenes/City",
            "referenceResolution": [1280, 720], "layers": {"21": "StoryGameObject"}})");
        // The four bars differ only in name, which is how a script tells which operation's bar is
        // open.
        for (const char* w : {"Build", "Up", "Battle", "Destroy"})
            pkg.Write(std::string("UI/") + w + ".json", Widget(w));
        // The ids show where a new building's id comes from. House and Field2 carry 0 and are
        // dumped with the 5 and 9 of their graph nodes, while Manor brings its own 7. The zero
        // centres are replaced when the buildings are placed.
        pkg.Write("City/House.json", Building("House", 0, 0, 0));
        pkg.Write("City/Manor.json", Building("Manor", 7, 0, 0));
        pkg.Write("City/Field2.json", Building("Field2", 0, 0, 0));
        pkg.Write("Cell_item/normal.json", R"({"shader": "Unlit/Color"})");
        // The nodes run in a chain: build, upgrade, merge. BuildSuccess and BuildFail both lead to
        // the upgrade, so the guide goes on after a refused build as well. No node demolishes
        // anything; that operation comes from the scene.
        pkg.Write("Graph/T.json", R"({"kind": "SLG_Graph", "nodes": [
            {"id": "start", "kind": "StartNode", "out": {"exit": ["build"]}},
            {"id": "build", "kind": "SLG_BuildNode", "BuildPrefab": "City/House", "BuildingId": 5,
             "BuildPos": [2.5, 4.5], "out": {"BuildSuccess": ["up"], "BuildFail": ["up"]}},
            {"id": "up", "kind": "SLG_UpLevelNode", "TargetId": 1, "UpLevelAnimation": "Up",
             "TargetNewPrefab": "City/Manor", "out": {"exit": ["merge"]}},
            {"id": "merge", "kind": "SLG_CombineNode", "TargetId1": 2, "TargetId2": 3,
             "CombineAnimation": "Merge", "CombineNewPrefab": "City/Field2", "NewBuildId": 9}]})");
        // Ids 1, 2 and 3 are the targets of the upgrade and merge nodes. Ruin starts with
        // operation 6, so a tap on it opens the Destroy bar without help from the graph. The
        // camera's centre (4, 3) and size 4 are built into At, and have to be changed there too.
        pkg.Write("Scenes/City.json",
                  R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [4, 20, 3],
             "rotation": [90, 0, 0], "components": [{"kind": "Camera",
             "fields": {"orthographic": true, "orthographicSize": 4}}]},
            {"name": "ui_root", "components": [{"kind": "Canvas"}]},
            {"name": "BuildingRoot", "children": [)" +
                      Building("Old", 1, 1.5, 1.5) + "," + Building("A", 2, 4.5, 1.5) + "," +
                      Building("B", 3, 6.5, 1.5) + "," + Building("Ruin", 4, 6.5, 4.5, 6) + R"(]},
            {"name": "Ground", "components": [{"kind": "SLG_Ground", "fields": {
              "GroundWidth": 8, "GroundHeight": 6, "BuildingRoot": {"ref": "BuildingRoot"},
              "StartPosition": [4, 20, 3], "StartRotation": [90, 0, 0],
              "CommonBuildUpLevelUI": "UI/Up", "CommonBuildBattleUI": "UI/Battle",
              "CommonBuildDestoryUI": "UI/Destroy", "CommonBuildBuildUI": "UI/Build"}}]},
            {"name": "Touch", "components": [{"kind": "GlobalTouchEvent"}]},
            {"name": "Story", "children": [{"name": "CityStory", "components": [
              {"kind": "StoryGameMgr", "fields": {"curGraph": "Graph/T"}}]}]}]})");
    }
    // The screen point of ground point (x, z): 90 pixels a cell around the screen's middle.
    static std::string At(double x, double z) {
        char buf[64];
        // Orthographic size 4 shows 8 units over 720 pixels, hence 90 a unit. The point (2.5, 4.5)
        // becomes 640 - 135 and 360 + 135, so "505 495".
        std::snprintf(buf, sizeof buf, "%g %g", 640 + (x - 4) * 90, 360 + (z - 3) * 90);
        return buf;
    }
    // The city sections the script dumped, one a line.
    std::string Run(const std::string& script) {
        pkg.Write("script.txt", script);
        std::ostringstream out, err;
        // A script that fails to run is reported here with its error text, before its dumps are
        // looked at.
        EXPECT_EQ(app::Main({"run", "--script", (pkg.Root() / "script.txt").string(), "--package",
                             pkg.Root().string()},
                            out, err),
                  0)
            << err.str();
        // Keeps the dump lines that have a city section. The 7 skips the "city": key itself, and 9
        // is that 7 plus the two braces that close the dump, so {"dump":{"city":null}} gives null.
        // This needs the city to be the last section of the line.
        return testing_support::HexWorld::EachLine(out.str(), [](const std::string& line) {
            const auto at = line.find("\"city\":");
            return line.rfind("{\"dump\":", 0) == 0 && at != std::string::npos
                       ? line.substr(at + 7, line.size() - at - 9) + "\n"
                       : "";
        });
    }

    TempPackage pkg;
};

// Cells row by row from y = 0: Old (1, 1), A (4, 1), B (6, 1) and Ruin (6, 4) are taken.
TEST_F(CityRunnerTest, ABuildConfirmedAnUpgradeAMissAndAHitOfAMergeAndADemolish) {
    // The first touch stays down from the press through both drags until the release, so the house
    // can be tried on the ruin and then moved to a free cell. The click on Yes between them must
    // change nothing. Next come the upgrade of Old, a drag of A that ends on empty ground, a drag
    // of A onto B, and the demolition of Ruin. The order follows the graph, because an operation
    // is open only once its node has been reached.
    const std::string out =
        Run("frames 2\n"
            "press " +
            At(2.5, 4.5) + "\ndrag " + At(6.5, 4.5) +
            "\n"                                     // onto the ruin: red
            "click ui_root/Build(Clone)/Root/Yes\n"  // takes no touches now
            "dump city\n"
            "drag " +
            At(3.5, 4.5) + "\nrelease " + At(3.5, 4.5) +
            "\n"
            "click ui_root/Build(Clone)/Root/Yes\nframes 1\ndump city\n"
            "tap " +
            At(1.5, 1.5) +
            "\nclick ui_root/Up(Clone)/Root/Yes\nframes 2\ndump city\n"
            "press " +
            At(4.5, 1.5) + "\ndrag " + At(4.5, 3.5) + "\nrelease " + At(4.5, 3.5) +
            "\ndump city\n"
            "press " +
            At(4.5, 1.5) + "\ndrag " + At(6.5, 1.5) + "\nrelease " + At(6.5, 1.5) +
            "\nframes 3\ndump city\n"
            "tap " +
            At(6.5, 4.5) + "\nclick ui_root/Destroy(Clone)/Root/Yes\nframes 2\ndump city\n");
    // The script dumps the city six times, and the lines are read in that order. A missing dump
    // leaves its string empty, and the searches below then fail.
    std::istringstream lines(out);
    std::string placing, built, upgraded, missed, merged, demolished;
    std::getline(lines, placing);
    std::getline(lines, built);
    std::getline(lines, upgraded);
    std::getline(lines, missed);
    std::getline(lines, merged);
    std::getline(lines, demolished);
    const auto has = [](const std::string& dump, const std::string& part) {
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    };
    // A cell's index is y * 8 + x and 0 means taken: Old is 9, A is 12, B is 14 and Ruin is 38.
    // The house held over the ruin takes no cell of its own yet.
    has(placing, R"x("cells":"111111111011010111111111111111111111110111111111")x");
    // The overlay matches the cells except at index 38, where the 3 marks the clash between the
    // house and the ruin.
    has(placing, R"x("overlay":"111111111011010111111111111111111111113111111111")x");
    // Still unregistered and still in operation 7: the click on Yes over the ruin did not confirm
    // the build.
    has(placing, R"x({"id":5,"name":"House(Clone)","center":[6.5,4.5],"size":[1,1],)x"
                 R"x("operation":7,"registered":false})x");
    has(placing, R"x("widgets":["Build(Clone)"])x");
    // The house now holds index 4 * 8 + 3 = 35, and the overlay is gone.
    has(built, R"x("cells":"111111111011010111111111111111111110110111111111","overlay":null)x");
    has(built, R"x({"id":5,"name":"House(Clone)","center":[3.5,4.5],"size":[1,1],)x"
               R"x("operation":0,"registered":true})x");
    has(built, R"x("widgets":[])x");
    // Manor stands at the centre Old had, under its own id.
    has(upgraded, R"x({"id":7,"name":"Manor(Clone)","center":[1.5,1.5],"size":[1,1],)x"
                  R"x("operation":0,"registered":true})x");
    EXPECT_EQ(upgraded.find(R"x("name":"Old")x"), std::string::npos) << upgraded;
    // Dropped at (4.5, 3.5), away from B, A is back at its own centre. It keeps operation 2, so
    // the next drag can try the merge again.
    has(missed, R"x({"id":2,"name":"A","center":[4.5,1.5],"size":[1,1],"operation":2,)x"
                R"x("registered":true})x");
    // Same cells as after the build: the upgrade reused Old's cell and the missed merge moved
    // nothing.
    has(missed, R"x("cells":"111111111011010111111111111111111110110111111111")x");
    // Merged: A's own cell is free, B's now holds the new field.
    has(merged, R"x("cells":"111111111011110111111111111111111110110111111111")x");
    // The result takes NewBuildId and the centre of B, the building A was dropped on.
    has(merged, R"x({"id":9,"name":"Field2(Clone)","center":[6.5,1.5],)x");
    EXPECT_EQ(merged.find(R"x("name":"A")x"), std::string::npos) << merged;
    // Index 38 is free again, while the house at 35 stays.
    has(demolished, R"x("cells":"111111111011110111111111111111111110111111111111")x");
    EXPECT_EQ(demolished.find(R"x("name":"Ruin")x"), std::string::npos) << demolished;
}

// Refusing must undo the placement completely: no house, no overlay, no open bar. The script then
// holds a key for half a second before the dump, so the city has also run on for a while after the
// refusal.
TEST_F(CityRunnerTest, ABuildCancelledLeavesNothingBehind) {
    const std::string out =
        Run("frames 2\nclick ui_root/Build(Clone)/Root/No\nframes 1\n"
            "hold Q 0.5\ndump city\n");
    // Only the four buildings of the scene are left, at 9, 12, 14 and 38.
    EXPECT_NE(
        out.find(R"x("cells":"111111111011010111111111111111111111110111111111","overlay":null)x"),
        std::string::npos)
        << out;
    EXPECT_EQ(out.find("House"), std::string::npos) << out;
    EXPECT_NE(out.find(R"x("widgets":[])x"), std::string::npos) << out;
}

// Tries a missing duration, an unknown key, a negative duration and one that is too long. Each
// must end with status 2, apart from the 0 of a good run, and name the script and the row at
// fault, which is 1 because each script has a single row.
TEST_F(CityRunnerTest, HoldNeedsAKeyAndSeconds) {
    for (const char* bad : {"hold Q\n", "hold nokey 1\n", "hold Q -1\n", "hold Q 4000\n"}) {
        pkg.Write("script.txt", bad);
        std::ostringstream out, err;
        EXPECT_EQ(app::Main({"run", "--script", (pkg.Root() / "script.txt").string(), "--package",
                             pkg.Root().string()},
                            out, err),
                  2)
            << bad;
        EXPECT_NE(err.str().find("script.txt:1:"), std::string::npos) << err.str();
    }
}

}  // namespace
