// Who stands on which cell, driven through `greenhex run` on a package made here: items
// picked under a building that lands on them, buildings carried, dragged and previewed.
#include <gtest/gtest.h>

#include <string>

#include "support/HexWorld.h"
#include "support/RunnerDump.h"

namespace {

using testing_support::HexWorld;
using testing_support::RunnerDump;

// Clean open cells x 0..5, y 0..4; farms (type 1, one cell); a seed (item 2) whose pick
// places a farm on its own cell after 0.2 s while its pick animation lasts 0.6 s.
class OccupancyRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        world.OpenCells();
        world.Areas("1,0:0\n");
        world.GridEvents("10011,1,1,4:2\n");
        world.Items("2,Item/Seed,200:80001\n");
        world.Template("Item/Seed", R"({"name": "Seed"})");
        world.Template("Fx/Pick", R"({"name": "Pick",
            "components": [{"kind": "Director", "fields": {"duration": 0.6}}],
            "children": [{"name": "Root"}]})");
        world.Resources("1,Gold,100\n");
        world.BuildBase("1,Farm,0,3,0,0,0,1:1,1,,\n");
        world.BuildCost("1,1,,1:10:10,,M/Farm,10000\n1,2,,,,M/Farm,10000\n");
        world.BuildingEvents("80001,1,1,0,0,,\n80002,1,1,0,1,,\n");
        world.FarmModel();
        Playable("");
    }
    void Playable(const std::string& starterFields) {
        world.Playable(
            R"("PrefabPickItem": "Fx/Pick")" + (starterFields.empty() ? "" : ", " + starterFields),
            "[]", HexWorld::UIRoot());
    }
    // The dump lines of a run, from "time" on, and every error line.
    std::string Run(const std::string& script) { return RunnerDump(world, script, true); }

    HexWorld world;
};

// The farm lands on the seed's cell while the seed is still carried away; the seed's
// removal must leave the farm's cell alone, and no second seed loads onto the farm.
TEST_F(OccupancyRunnerTest, AnItemPickedUnderANewBuildingLeavesTheBuildingsCell) {
    const std::string out =
        Run("frames 1\nevent 0 0 10011\ntap-cell 0 0\nwait 0.3\nwait 0.5\n"
            "dump actors buildings\nevent 0 0 10011\ndump actors items\n");
    EXPECT_NE(out.find("\"actors\":[{\"kind\":\"building\",\"pos\":[0,0],\"area\":[[0,0]]}],"
                       "\"buildings\":[{\"uid\":0,"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"actors\":[{\"kind\":\"building\",\"pos\":[0,0],\"area\":[[0,0]]}],"
                       "\"items\":[]"),
              std::string::npos)
        << out;
}

// A building event aimed at an item that lies there (not being picked) would cover the
// item for good: it is refused with an error line, and the item can still be picked.
TEST_F(OccupancyRunnerTest, ABuildingIsNotPlacedOverAnItemLyingThere) {
    const std::string out =
        Run("frames 1\nevent 0 0 10011\nevent 0 0 80001\ndump actors buildings\n");
    EXPECT_NE(out.find("\"actors\":[{\"kind\":\"item\",\"pos\":[0,0],\"area\":[[0,0]]}],"
                       "\"buildings\":[]"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("建筑1的格子(0, 0)上有物品, 没有添加"), std::string::npos) << out;
}

// The sparkle holds the farm for a second; a drag meanwhile does not move it, so it comes
// back where its cells are.
TEST_F(OccupancyRunnerTest, ABuildingCarriedByAnEffectIsNotDragged) {
    world.Table("MapConfig/动画事件表_AnimeEventCfg",
                "Index,ResPath,DestroyTime,EventParams,EffectGridItem\na,b,c,d,e\n"
                "int,string,int,string,bool\n",
                "20002,Fx/Sparkle,1000,,1\n");
    world.Template("Fx/Sparkle", R"({"name": "Sparkle", "children": [{"name": "Root"}]})");
    const std::string out =
        Run("frames 1\nevent 1 1 80001\nevent 1 1 20002\n"
            "press-cell 1 1\ndrag-cell 2 1\ndrag-cell 3 1\nrelease-cell 3 1\nwait 1.2\n"
            "dump actors buildings effects\n");
    EXPECT_NE(
        out.find(
            "\"actors\":[{\"kind\":\"building\",\"pos\":[1,1],\"area\":[[1,1]]}],"
            "\"buildings\":[{\"uid\":0,\"type\":1,\"level\":1,\"damaged\":false,"
            "\"pos\":[1,1],\"corner\":-1,\"fixButton\":\"none\",\"ready\":{}}],\"effects\":[]"),
        std::string::npos)
        << out;
}

// A preview that appears in the middle of a building's drag (a timed event) does not take
// that drag's moves or its release: the building lands where it is dropped.
TEST_F(OccupancyRunnerTest, APreviewStartedDuringADragLeavesTheDragAlone) {
    const std::string out =
        Run("frames 1\nevent 1 1 80001\npress-cell 1 1\ndrag-cell 2 1\nevent 0 0 80002\n"
            "drag-cell 3 1\nrelease-cell 3 1\ndump actors drag\n"
            "press-cell 5 4\ndrag-cell 4 4\nrelease-cell 4 4\ndump buildings drag\n");
    EXPECT_NE(out.find("\"actors\":[{\"kind\":\"building\",\"pos\":[3,1],\"area\":[[3,1]]}],"
                       "\"drag\":null"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find("\"buildings\":[{\"uid\":0,\"type\":1,\"level\":1,\"damaged\":false,"
                 "\"pos\":[3,1],\"corner\":-1,\"fixButton\":\"none\",\"ready\":{}}],\"drag\":null"),
        std::string::npos)
        << out;
}

// 确定 starts the bar's half-second animation; the preview dragged meanwhile onto a farm is
// not placed there when the answer comes: it stays a preview, its confirm disabled.
TEST_F(OccupancyRunnerTest, AConfirmThatTakesEffectOverATakenCellPlacesNothing) {
    world.Template("UIPrefab/Building_Btn_Build", R"({"name": "Bar", "components": [
        {"kind": "CommonBuildingUI", "fields": {"BtnRoot": {"ref": "Root"},
         "BtnConfirm": {"ref": "Root/Yes"}, "BtnRefuse": {"ref": "Root/No"},
         "AnimationName": "Ok", "AnimationDuration": 0.5}}],
      "children": [{"name": "Root", "children": [
        {"name": "Yes", "position": [-60, -200, 0], "components": [
          {"kind": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"kind": "Image"}]},
        {"name": "No", "position": [60, -200, 0], "components": [
          {"kind": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"kind": "Image"}]}]}]})");
    const std::string out =
        Run("frames 1\nevent 3 3 80001\nevent 0 0 80002\nframes 1\ndump preview\n"
            "click UIRoot/PanelRoot/Bar(Clone)/Root/Yes\n"
            "press-cell 0 0\ndrag-cell 1 1\ndrag-cell 3 3\nrelease-cell 3 3\nwait 0.6\n"
            "dump buildings preview resources\n");
    EXPECT_NE(out.find("\"preview\":{\"type\":1,\"level\":1,\"pos\":[0,0],\"corner\":-1,"
                       "\"confirmEnabled\":true}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"buildings\":[{\"uid\":0,\"type\":1,\"level\":1,\"damaged\":false,"
                       "\"pos\":[3,3],\"corner\":-1,\"fixButton\":\"none\",\"ready\":{}}],"
                       "\"preview\":{\"type\":1,\"level\":1,\"pos\":[3,3],\"corner\":-1,"
                       "\"confirmEnabled\":false},\"resources\":{\"1\":100}"),
              std::string::npos)
        << out;
}

}  // namespace
