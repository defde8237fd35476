// greenhex check on the city's cross-references.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Commands.h"
#include "support/HexWorld.h"

namespace {

// Builds a throwaway city package in which sound entries sit beside broken ones, runs the check
// command on it and looks for one message per broken entry. The files lean on each other: the
// scene's ground names widget templates, the graph's nodes name building templates and building
// ids, and the footprint is measured against the scene's grid. The last two expectations make sure
// that the sound widget and the sound battle animation are not reported.
TEST(CityCheck, WidgetsBuildingsFootprintsAndAnimationStates) {
    testing_support::TempPackage pkg;
    testing_support::WriteTableHeaders(pkg);
    pkg.Write("settings.json", R"({"startScene": "Scenes/City",
        "layers": {"21": "StoryGameObject"}})");
    pkg.Write("UI/Good.json", R"({"name": "Good", "components": [{"kind": "CommonBuildingUI",
        "fields": {"BtnConfirm": {"ref": "Y"}, "BtnRefuse": {"ref": "N"}}}],
        "children": [{"name": "Y"}, {"name": "N"}]})");
    pkg.Write("UI/NoBar.json", R"({"name": "NoBar"})");
    pkg.Write("UI/OneButton.json", R"({"name": "One", "components": [{"kind": "CommonBuildingUI",
        "fields": {"BtnConfirm": {"ref": "Y"}}}], "children": [{"name": "Y"}]})");
    // House offers the single animation state "Up" and a 3 x 3 footprint. The first value makes
    // "Upp" wrong in the graph below, the second makes the placement at (5, 1) too wide.
    pkg.Write("City/House.json", R"({"name": "House", "components": [
        {"kind": "Animator", "fields": {"states": [{"name": "Up", "length": 1}]}},
        {"kind": "SceneEventListener2", "fields": {"xSize": 3, "ySize": 3, "BuildingId": 1}}],
        "children": [{"name": "OperationUIRoot"}]})");
    pkg.Write("City/Bare.json", R"({"name": "Bare", "components": [{"kind": "BoxCollider"}]})");
    // The expected reports quote rows of this JSON, so its row breaks matter: Fort opens on the
    // fifth row, which gives "Scenes/City.json:5".
    pkg.Write("Scenes/City.json", R"({"objects": [
        {"name": "Ground", "components": [{"kind": "SLG_Ground", "fields": {
          "GroundWidth": 6, "GroundHeight": 4, "CommonBuildUpLevelUI": "UI/Good",
          "CommonBuildBattleUI": "UI/NoBar", "CommonBuildDestoryUI": "UI/OneButton"}}]},
        {"name": "Fort", "components": [{"kind": "SceneEventListener2", "fields": {
          "CenterPos": [5.5, 1.5], "xSize": 1, "ySize": 1, "BuildingId": 2}}]}]})");
    // Building 1 is the House that node a places. Nodes c and d both target it, so their animation
    // names are looked up among House's states. Row breaks count here too: a's BuildPos is on the
    // fourth row.
    pkg.Write("Graph/City.json", R"({"kind": "SLG_Graph", "nodes": [
        {"id": "s", "kind": "StartNode", "out": {"exit": ["a", "b", "c", "d"]}},
        {"id": "a", "kind": "SLG_BuildNode", "BuildPrefab": "City/House", "BuildingId": 1,
         "BuildPos": [5, 1]},
        {"id": "b", "kind": "SLG_BuildNode", "BuildPrefab": "City/Bare", "BuildingId": 3,
         "BuildPos": [1, 1]},
        {"id": "c", "kind": "SLG_UpLevelNode", "TargetId": 1, "UpLevelAnimation": "Upp",
         "TargetNewPrefab": "City/House"},
        {"id": "d", "kind": "SLG_BattleNode", "TargetId": 1, "BattleAnimation": "Up"}]})");

    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"check", "--package", pkg.Root().string()}, out, err), 1);
    const std::string text = out.str();
    // The footprint message works out as follows: three cells starting at x = 4 cover 4, 5 and 6,
    // while a grid 6 wide ends at 5. In y the cells 0 to 2 fit into 4.
    for (const std::string want : {
             "error: SLG_Ground.CommonBuildBattleUI: widget template UI/NoBar has no "
             "CommonBuildingUI",
             "error: SLG_Ground.CommonBuildDestoryUI: the CommonBuildingUI of UI/OneButton has no "
             "BtnRefuse",
             "Scenes/City.json:5: error: city building Fort has no \"OperationUIRoot\"",
             "Graph/City.json:4: error: SLG_BuildNode a: its 3 x 3 footprint at (4, 0) leaves the "
             "6 x 4 city grid",
             "Graph/City.json:5: error: SLG_BuildNode.BuildPrefab: building template City/Bare has "
             "no SceneEventListener2 on its root",
             "Graph/City.json:7: error: SLG_UpLevelNode c: UpLevelAnimation \"Upp\" is no state of "
             "the animator of building 1",
         })
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    // UI/Good has both buttons, so its path must not turn up in the report at all.
    EXPECT_EQ(text.find("UI/Good"), std::string::npos) << text;
    // Node d plays "Up", which House has.
    EXPECT_EQ(text.find("BattleAnimation"), std::string::npos) << text;
}

}  // namespace
