// Income, caps and removal driven through `greenhex run` on a package made here: farms make
// gold into a bubble that a click collects, a shop card refuses a type owned up to its cap,
// a repair refused for want of gold is done after collecting, and a removal pays back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/HexWorld.h"
#include "support/RunnerDump.h"

namespace {

using testing_support::HexWorld;
using testing_support::RunnerDump;

constexpr const char* kCard = "UIRoot/PanelRoot/Shop(Clone)/Card";

// Clean cells x 0..5, y 0..4; 10 gold; farms (type 1) make 5 gold a second and may number
// 2 while the best is level 1, 3 from level 2; a damaged tower (type 2) costs 20 to repair.
class IncomeRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        world.OpenCells();
        world.PlayerEvents("70003,5:1\n");
        world.Resources("1,Gold,10\n");
        world.BuildBase("1,Farm,0,2,0,1,1,1:2|2:3,1,,\n2,Tower,0,1,0,0,0,1:1,1,,\n");
        world.BuildCost(
            "1,1,,1:5:5,1:4,M/Farm,10000\n1,2,,1:5:5,1:9,M/Farm,10000\n"
            "2,1,,,,M/Farm,10000\n");
        world.Table("BuildConfig/建筑资源产出表_BuildResProduceCfg",
                    "BuildId,Level,ProductResInfo\na,b,c\nint,int,string\n", "1,1,1:10:5\n");
        world.Table("BuildConfig/建筑修复信息表_BuildFixCfg",
                    "Index,Level,RelyBuildings,UpLevelCostRes,ResPath,Events\na,b,c,d,e,f\n"
                    "int,int,string,string,string,string\n",
                    "2,1,,1:20:20,,\n");
        world.BuildingEvents("80001,1,1,0,0,,\n80002,1,1,0,1,,\n80003,2,1,1,0,,\n");
        world.PanelEvents("90001,UI/Full,0\n90002,UI/Shop,0\n");
        world.GridEvents("10001,1,1,8:1\n10002,1,1,8:0\n");
        world.Areas("1,0:0\n");
        world.FarmModel();
        world.Template("UI/Full", R"({"name": "Full"})");
        std::ifstream click(
            std::filesystem::path(GREENHEX_SOURCE_DIR) / "content/Sound/Effect/Sfx_Click.wav",
            std::ios::binary);
        world.pkg.Write("S/Collect.wav", std::string(std::istreambuf_iterator<char>(click), {}));
        world.Template("UIPrefab/Btn_fix_common", R"({"name": "Fix", "components": [
            {"kind": "Image"}, {"kind": "UISingleButton"}, {"kind": "UIFollow"}]})");
        world.Template("UIPrefab/Bubble_Produce", R"({"name": "Bubble", "components": [
            {"kind": "Image"}, {"kind": "UIFollow"},
            {"kind": "UIProduceBubble", "fields": {"CollectSound": "S/Collect"}}]})");
        // A shop of one card, opened once the game has started.
        world.Template("UI/Shop", R"({"name": "Shop", "children": [{"name": "Card",
            "components": [{"kind": "Image"}, {"kind": "Button"},
              {"kind": "UIBtnEvent", "fields": {"clickEvents": [80002]}},
              {"kind": "UIBuildCost", "fields": {"BuildId": 1, "RefuseEvents": [],
               "CapEvents": [90001], "CapText": {"ref": "Card/Cap"}}}],
            "children": [{"name": "Cap", "components": [{"kind": "Text"}]}]}]})");
        world.Playable("", "[]",
                       HexWorld::UIRoot(R"({"name": "Gold", "components": [
                              {"kind": "SLG_ResItem", "fields": {"BindResType": 1}}]})") +
                           R"(, {"name": "Audio", "components": [{"kind": "AudioSource"}]})");
    }
    // The dump lines of a run, from "time" on.
    std::string Run(const std::string& script) { return RunnerDump(world, script); }

    HexWorld world;
};

TEST_F(IncomeRunnerTest, AFarmFillsItsBubbleUpToItsCapAndAClickCollectsIt) {
    const std::string out =
        Run("dt 0.1\nframes 1\nevent 1 1 80001\nwait 2.5\ndump buildings ui\n"
            "wait 3\ndump buildings\n"
            "click UIRoot/PanelRoot/Produce_0\ndump buildings resources ui sound\n");
    EXPECT_NE(out.find("\"fixButton\":\"none\",\"ready\":{\"1\":10}}],\"ui\":[\"Produce_0\","
                       "\"Gold\"]"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"ready\":{\"1\":15}}]}"), std::string::npos) << "held at 3 rounds\n"
                                                                      << out;
    EXPECT_NE(out.find("\"ready\":{}}],\"resources\":{\"1\":25},\"ui\":[\"Gold\",\"Fly_1\"]"
                       ",\"sound\":{\"music\":null,\"loop\":false,\"effects\":[\"S/Collect\"]}"),
              std::string::npos)
        << "collected in the click's frame; only the flying icon is left\n"
        << out;
}

TEST_F(IncomeRunnerTest, TheShopCardRefusesATypeOwnedUpToItsCap) {
    struct Case {
        const char* name;
        std::string farms;  // events placing farms before the click
        std::string want;
    };
    const Case cases[] = {
        {"one of two", "event 1 1 80001\n", "\"preview\":{\"type\":1,\"level\":1,"},
        {"two of two", "event 1 1 80001\nevent 2 1 80001\n",
         "\"preview\":null,\"panels\":[\"UI/Shop\",\"UI/Full\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = Run("frames 1\n" + c.farms + "event 0 0 90002\nframes 1\nclick " +
                                    kCard + "\ndump preview panels\n");
        EXPECT_NE(out.find(c.want), std::string::npos) << out;
    }
}

// The hammer refuses with 10 gold of the 20 asked; a collect brings 15, and the repair is done.
TEST_F(IncomeRunnerTest, ARepairRefusedForWantOfGoldIsDoneAfterCollecting) {
    const std::string fix = "click UIRoot/PanelRoot/Fix(Clone)\n";
    const std::string out = Run("dt 0.1\nframes 1\nevent 3 3 80003\nevent 1 1 80001\nframes 1\n" +
                                fix + "dump buildings resources\nwait 3.2\n" +
                                "click UIRoot/PanelRoot/Produce_1\nevent 0 0 70003\nframes 1\n" +
                                fix + "dump buildings resources\n");
    EXPECT_NE(out.find("{\"uid\":0,\"type\":2,\"level\":1,\"damaged\":true"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"resources\":{\"1\":10}"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"uid\":0,\"type\":2,\"level\":1,\"damaged\":false"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"resources\":{\"1\":5}"), std::string::npos) << "25 less the 20 spent\n"
                                                                      << out;
}

// Removal by cell action 8: 8:1 pays the cost row's RemoveGainRes and what waited in the
// bubble, 8:0 pays nothing; either way the building is gone from the map and the registry.
TEST_F(IncomeRunnerTest, ARemovalPaysBackWhenItsActionSaysSo) {
    struct Case {
        int event;
        const char* want;
    };
    const Case cases[] = {{10001, "\"resources\":{\"1\":19}"}, {10002, "\"resources\":{\"1\":10}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const std::string out =
            Run("dt 0.1\nframes 1\nevent 1 1 80001\nwait 1.05\nevent 1 1 " +
                std::to_string(c.event) + "\nframes 1\n" + "dump buildings actors resources ui\n");
        EXPECT_NE(out.find(std::string("\"actors\":[],\"buildings\":[],") + c.want +
                           ",\"ui\":[\"Gold\"]"),
                  std::string::npos)
            << out;
    }
}

}  // namespace
