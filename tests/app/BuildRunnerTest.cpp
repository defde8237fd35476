// Buildings driven through `greenhex run` with pointer input and clicks only, on a package
// made here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/HexWorld.h"
#include "support/RunnerDump.h"

namespace {

using testing_support::HexWorld;
using testing_support::RunnerDump;

// Clean open cells x 0..5, y 0..4; farms (type 1, 1 cell) and their preview bar.
class BuildRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        world.OpenCells();
        world.Resources("1,Gold,100\n");
        world.BuildBase("1,Farm,0,3,0,0,0,1:1,1,,\n");
        world.BuildCost("1,1,,1:10:10,,M/Farm,10000\n1,2,,,,M/Farm,10000\n");
        world.BuildingEvents("80001,1,1,0,0,,\n80002,1,1,0,1,,\n80003,1,1,1,0,,\n");
        world.FarmModel();
        world.Template("UIPrefab/Building_Btn_Build", R"({"name": "Bar", "components": [
            {"kind": "CommonBuildingUI", "fields": {"BtnRoot": {"ref": "Root"},
             "BtnConfirm": {"ref": "Root/Yes"}, "BtnRefuse": {"ref": "Root/No"}}}],
          "children": [{"name": "Root", "children": [
            {"name": "Yes", "components": [{"kind": "Image"}]},
            {"name": "No", "components": [{"kind": "Image"}]}]}]})");
        world.PanelEvents("90001,UI/Guide,0\n");
        world.Template("UI/Guide", R"({"name": "Guide", "components": [
            {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}},
            {"kind": "Image"},
            {"kind": "GuideMergeBuilding", "fields": {"Start": [0, 0], "End": [1, 0]}}]})");
        world.Playable("", "[]", HexWorld::UIRoot());
    }
    // The dump lines of a run, from "time" on.
    std::string Run(const std::string& script) { return RunnerDump(world, script); }

    HexWorld world;
};

TEST_F(BuildRunnerTest, DraggingOntoAnEqualBuildingMergesOtherwiseResets) {
    const std::string out =
        Run("frames 1\nevent 1 1 80001\nevent 3 1 80001\nevent 3 3 80003\n"
            "press-cell 1 1\ndrag-cell 2 1\ndrag-cell 3 3\ndump drag masks\n"
            "release-cell 3 3\ndump buildings drag masks\n"  // onto a damaged one: back
            "press-cell 1 1\ndrag-cell 2 1\ndrag-cell 3 1\ndump masks\nrelease-cell 3 1\n"
            "dump buildings\n");
    EXPECT_NE(out.find("\"drag\":{\"uid\":0,\"pos\":[3,3],\"corner\":-1},"
                       "\"masks\":[{\"pos\":[3,3],\"status\":\"red\"}]"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("{\"uid\":0,\"type\":1,\"level\":1,\"damaged\":false,\"pos\":[1,1],"
                       "\"corner\":-1,\"fixButton\":\"none\",\"ready\":{}}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"masks\":[{\"pos\":[3,1],\"status\":\"blue\"}]"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"buildings\":[{\"uid\":1,\"type\":1,\"level\":2,"), std::string::npos)
        << out;
}

// Two level-2 farms: the table has no level 3 for them, so the drop would be refused; the
// mask says so in red, and the release puts the farm back.
TEST_F(BuildRunnerTest, AnEqualBuildingThatCannotRiseFurtherShowsRed) {
    world.Table("MapConfig/建筑事件表_BuildingEventCfg",
                "Index,BuildingID,Level,Damaged,IsPrebuild,GuideGrid,GuideEvents\na,b,c,d,e,f,g\n"
                "int,int,int,bool,bool,string,string\n",
                "80004,1,2,0,0,,\n");
    const std::string out =
        Run("frames 1\nevent 1 1 80004\nevent 3 1 80004\n"
            "press-cell 1 1\ndrag-cell 2 1\ndrag-cell 3 1\ndump masks\nrelease-cell 3 1\n"
            "dump buildings\n");
    EXPECT_NE(out.find("\"masks\":[{\"pos\":[3,1],\"status\":\"red\"}]"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"uid\":0,\"type\":1,\"level\":2,\"damaged\":false,\"pos\":[1,1],"),
              std::string::npos)
        << out;
}

// A repair that comes from a grid event, not from the repair button, takes the button
// away too: a click on it later would charge for an intact building.
TEST_F(BuildRunnerTest, ARepairByGridEventHidesTheRepairButton) {
    world.Table("BuildConfig/建筑修复信息表_BuildFixCfg",
                "Index,Level,RelyBuildings,UpLevelCostRes,ResPath,Events\na,b,c,d,e,f\n"
                "int,int,string,string,string,string\n",
                "1,1,,1:30:30,,\n");
    world.GridEvents("10010,1,1,6:1\n");
    world.Areas("1,0:0\n");
    world.Template("UIPrefab/Btn_fix_common", R"({"name": "Fix", "components": [
        {"kind": "Image"}, {"kind": "UISingleButton"}, {"kind": "UIFollow"}]})");
    const std::string out =
        Run("frames 1\nevent 3 3 80003\nframes 1\ndump buildings\n"
            "event 3 3 10010\nframes 1\ndump buildings resources\n");
    EXPECT_NE(
        out.find(
            "\"damaged\":true,\"pos\":[3,3],\"corner\":-1,\"fixButton\":\"shown\",\"ready\":{}}"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find(
            "\"damaged\":false,\"pos\":[3,3],\"corner\":-1,\"fixButton\":\"hidden\",\"ready\":{}}],"
            "\"resources\":{\"1\":70}"),
        std::string::npos)
        << out;
}

// A damaged farm at (3, 3) whose repair costs `cost` (a FixCostRes entry) and plays a
// click; its button says no through a sound and a tip panel.
class RepairRunnerTest : public BuildRunnerTest {
protected:
    void Repairable(const std::string& cost) {
        world.Table("BuildConfig/建筑修复信息表_BuildFixCfg",
                    "Index,Level,RelyBuildings,UpLevelCostRes,ResPath,Events\na,b,c,d,e,f\n"
                    "int,int,string,string,string,string\n",
                    "1,1,," + cost + ",,120002\n");
        world.GridEvents("10010,1,1,6:1\n");
        world.Areas("1,0:0\n");
        world.Table("MapConfig/音效事件表_SoundEventCfg",
                    "EventId,SoundType,ResPath,Loop\na,b,c,d\nint,int,string,bool\n",
                    "120002,1,Sound/Effect/Sfx_Click,0\n120004,1,Sound/Effect/Sfx_Refuse,0\n");
        world.pkg.Write("Sound/Effect/Sfx_Click.wav", testing_support::MinimalWav());
        world.pkg.Write("Sound/Effect/Sfx_Refuse.wav", testing_support::MinimalWav());
        world.Table("MapConfig/UI事件表_UIEventCfg",
                    "Index,ResPath,BtnEvents,FailEvents,IgnoreGridPos\na,b,c,d,e\n"
                    "int,string,string,string,bool\n",
                    "30003,UI/NoRes,,,1\n");
        world.Template("UI/NoRes", R"({"name": "NoRes", "components": [
            {"kind": "RectTransform"}, {"kind": "UIComponent"}]})");
        world.Template("UIPrefab/Btn_fix_common", R"({"name": "Fix", "components": [
            {"kind": "Image"}, {"kind": "UISingleButton", "fields": {"RefuseEvents": [120004, 30003]}},
            {"kind": "UIFollow"}]})");
        world.Playable("", "[]",
                       R"({"name": "UIRoot", "components": [{"kind": "Canvas"}],
                           "children": [{"name": "PanelRoot", "components": [
                             {"kind": "RectTransform", "fields": {"anchorMin": [0, 0],
                              "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]}]},
                          {"name": "Audio", "components": [{"kind": "AudioSource"}]})");
    }
};

// Once repaired, a repair event (the tip panel's confirm) finds an intact building: nothing
// is charged and no repair events run again (no click plays).
TEST_F(RepairRunnerTest, ARepairOfAnIntactBuildingChargesNothing) {
    Repairable("1:30:30");
    const std::string script =
        "frames 1\nevent 3 3 80003\nframes 1\nclick UIRoot/PanelRoot/Fix(Clone)\nframes 1\n"
        "dump resources sound\nevent 3 3 10010\nframes 1\ndump buildings resources sound\n";
    const auto run = world.RunScript(script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"resources\":{\"1\":70},\"sound\":{\"music\":null,\"loop\":false,"
                           "\"effects\":[\"Sound/Effect/Sfx_Click\"]}}}\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find(
            "\"damaged\":false,\"pos\":[3,3],\"corner\":-1,\"fixButton\":\"none\",\"ready\":{}}],"
            "\"resources\":{\"1\":70},\"sound\":{\"music\":null,\"loop\":false,"
            "\"effects\":[]}"),
        std::string::npos)
        << run.out;
    size_t repairs = 0;
    for (size_t at = run.out.find("条件修复了"); at != std::string::npos;
         at = run.out.find("条件修复了", at + 1))
        ++repairs;
    EXPECT_EQ(repairs, 1u) << run.out;
}

// Without the resources the hammer stays, and says why: the refusal sound and the tip.
TEST_F(RepairRunnerTest, ARepairThePlayerCannotAffordKeepsTheButtonAndSaysSo) {
    Repairable("1:300:300");
    const std::string out =
        Run("frames 1\nevent 3 3 80003\nframes 1\nclick UIRoot/PanelRoot/Fix(Clone)\nframes 1\n"
            "dump buildings resources ui sound\nclick UIRoot/PanelRoot/Fix(Clone)\nframes 1\n"
            "dump buildings\n");
    EXPECT_NE(
        out.find(
            "\"damaged\":true,\"pos\":[3,3],\"corner\":-1,\"fixButton\":\"shown\",\"ready\":{}}],"
            "\"resources\":{\"1\":100},\"ui\":[\"Fix(Clone)\",\"NoRes(Clone)\"],"
            "\"sound\":{\"music\":null,\"loop\":false,"
            "\"effects\":[\"Sound/Effect/Sfx_Refuse\"]}"),
        std::string::npos)
        << out;
    EXPECT_NE(out.rfind("\"fixButton\":\"shown\",\"ready\":{}}]}"), std::string::npos) << out;
}

TEST_F(BuildRunnerTest, APreviewIsDraggedAndConfirmedOrRefused) {
    const std::string out = Run(
        "frames 1\nevent 0 0 80002\ndump preview\n"
        "click UIRoot/PanelRoot/Bar(Clone)/Root/No\nframes 1\ndump preview buildings resources\n"
        "event 0 0 80002\nclick UIRoot/PanelRoot/Bar(Clone)/Root/Yes\nframes 1\n"
        "dump preview buildings resources\n");
    EXPECT_NE(out.find("\"preview\":{\"type\":1,\"level\":1,"), std::string::npos) << out;
    // Refusing costs nothing: the gold is still 100 when the preview is gone.
    EXPECT_NE(out.find("\"preview\":null,\"resources\":{\"1\":100}"), std::string::npos) << out;
    // The confirmed farm gets uid 0, so the refused preview used up no number.
    EXPECT_NE(out.find("\"buildings\":[{\"uid\":0,\"type\":1,\"level\":1,"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"resources\":{\"1\":90}"), std::string::npos) << out;
}

TEST_F(BuildRunnerTest, TheMergeGuideLetsOnlyItsScriptedDragThrough) {
    const std::string out =
        Run("frames 1\nevent 0 0 80001\nevent 1 0 80001\nevent 2 1 80001\nevent 0 0 90001\n"
            "frames 1\n"
            // A drag from another cell is held back by the overlay.
            "press-cell 2 1\ndrag-cell 3 1\nrelease-cell 3 1\ndump buildings ui\n"
            // From Start, released one cell short of End: back to Start, the overlay stays.
            "press-cell 0 0\ndrag-cell 0 1\nrelease-cell 0 1\ndump buildings ui\n"
            // From Start onto End, where an equal farm stands: merged, the overlay goes.
            "press-cell 0 0\ndrag-cell 1 0\nrelease-cell 1 0\nframes 1\ndump buildings ui\n");
    // Each dump is one line, in script order. Splitting them ties a check to its moment; otherwise
    // farm 0 at (0,0) in the first dump would satisfy the check of the second.
    std::istringstream lines(out);
    std::string held, shortOfEnd, merged;
    std::getline(lines, held);
    std::getline(lines, shortOfEnd);
    std::getline(lines, merged);
    EXPECT_NE(held.find("\"uid\":2,\"type\":1,\"level\":1,\"damaged\":false,\"pos\":[2,1]"),
              std::string::npos)
        << out;
    // Cell (0,1) is open and empty, so it is the guide that sends farm 0 back, not an obstacle.
    EXPECT_NE(shortOfEnd.find("\"uid\":0,\"type\":1,\"level\":1,\"damaged\":false,\"pos\":[0,0]"),
              std::string::npos)
        << out;
    EXPECT_NE(shortOfEnd.find("\"ui\":[\"Guide(Clone)\"]"), std::string::npos) << out;
    EXPECT_NE(merged.find("{\"uid\":1,\"type\":1,\"level\":2,"), std::string::npos) << out;
    EXPECT_NE(merged.find("\"ui\":[]"), std::string::npos) << out;
}

}  // namespace
