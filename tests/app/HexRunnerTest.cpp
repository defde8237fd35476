// The hex map driven through `greenhex run` alone, on packages made here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "support/HexWorld.h"

namespace {

using testing_support::HexWorld;

// A small level: row 0 holds half-dirty (0, 0), clean (1, 0) and fully dirty (2, 0) ground;
// row 1 an event cloud at (0, 1), a full cloud at (1, 1) and clear cells beside them.
class HexRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        world.Map(
            "0,0,1,1,1,,\n1,0,1,0,1,,\n2,0,1,2,1,,\n"
            "-1,1,1,0,1,,\n0,1,1,0,2,,\n1,1,1,0,0,,\n2,1,1,0,1,,\n");
        world.GridRes("1,G/N,G/H,G/F,C/F,,C/E,C/HF,C/HN,,10001,10002,10003|10004\n");
        world.Areas("1,0:0\n2,0:0|1:0\n3,1:1|2:1\n");
        world.GridEvents(
            "10001,1,1,2:0\n"
            "10002,1,1,2:1\n"
            "10003,1,2,1:1\n"
            "10004,1,1,4:1|5:10005\n"
            "10005,0,3,3:0\n"
            "10006,1,1,5:70001|2:0\n");
        world.Items("1,Item/Seed,0:10002|500:10001\n");
        world.PlayerEvents("70001,2:0|3:0\n70002,2:1|3:1\n70003,1:0|4:90\n");
        for (const char* path : {"G/N", "G/H", "G/F", "C/F", "C/E", "C/HF", "C/HN", "Item/Seed"})
            world.Template(path, std::string("{\"name\": \"") + path + "\"}");
        world.Template("Fx/Clear", R"({"name": "Clear",
            "components": [{"kind": "Director", "fields": {"duration": 0.2}}]})");
        world.Playable(R"("PrefabClearGrid": "Fx/Clear", "StartEvents": [70001, 70002])",
                       R"([{"kind": "Animator", "fields": {"states": [{"name": "idle"},
                           {"name": "shoot"}], "defaultState": "idle"}}])",
                       R"({"name": "Statue", "components": [
                           {"kind": "HexEventListener", "fields": {"DataList": [
                             {"eventId": 100001, "animationName": "Bow"}]}},
                           {"kind": "Animator", "fields": {"states": [{"name": "Bow"}]}}]})");
    }

    // The lines of one kind ("dump", "log", "stat") of a run, in order.
    std::string Run(const std::string& script, const std::string& kind) {
        const std::string file = (world.pkg.Root() / "script.txt").string();
        std::ofstream(file) << script;
        std::ostringstream out, err;
        const int status =
            app::Main({"run", "--script", file, "--package", world.pkg.Root().string()}, out, err);
        EXPECT_EQ(status, 0) << err.str();
        std::istringstream in(out.str());
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("{\"" + kind + "\":", 0) == 0) kept += line + "\n";
        return kept;
    }

    HexWorld world;
};

TEST_F(HexRunnerTest, StartEventsRunAndTheMapDumps) {
    EXPECT_EQ(Run("frames 1\ndump switches actors items\n", "dump"),
              "{\"dump\":{\"frame\":1,\"time\":0.017,\"actors\":[],\"switches\":"
              "{\"groundEvents\":true,\"cloudEvents\":true,\"damagedEvents\":true,"
              "\"cameraDrag\":true},\"items\":[]}}\n");
    const std::string cells = Run("frames 1\ndump cells\n", "dump");
    EXPECT_NE(cells.find("{\"pos\":[0,1],\"type\":1,\"ground\":0,\"cloud\":2,"
                         "\"playingAnimation\":false,\"groundRes\":\"G/N\",\"cloudRes\":\"C/E\","),
              std::string::npos)
        << cells;
}

TEST_F(HexRunnerTest, CloudsClearOverALocalAreaAndTheMarkerComesBeside) {
    const std::string script = "frames 1\nevent 0 1 10003\ndump player\n";
    // (0, 1) first, beside (-1, 1); then (1, 1), beside (2, 1), facing west.
    EXPECT_EQ(Run(script, "dump"),
              "{\"dump\":{\"frame\":1,\"time\":0.017,\"player\":{\"pos\":[9.6,0,4.157],"
              "\"rotationY\":270,\"visible\":true,\"state\":\"shoot\"}}}\n");
    const std::string stats = Run(script, "stat");
    EXPECT_NE(stats.find("{\"stat\":{\"frame\":1,\"event\":\"CLOUD_CLEAR_X_Y\",\"param\":"
                         "\"{\\\"pos\\\":[0, 1]}\"}}\n{\"stat\":{\"frame\":1,\"event\":"
                         "\"CLOUD_CLEAR_X_Y\",\"param\":\"{\\\"pos\\\":[1, 1]}\"}}\n"),
              std::string::npos)
        << stats;
}

TEST_F(HexRunnerTest, ItemsLandOnTheEventsOwnCell) {
    EXPECT_EQ(Run("frames 1\nevent 1 0 10004\nevent 1 0 10004\ndump items actors\n", "dump"),
              "{\"dump\":{\"frame\":1,\"time\":0.017,\"actors\":[{\"kind\":\"item\",\"pos\":[1,0],"
              "\"area\":[[1,0]]}],\"items\":[{\"id\":1,\"pos\":[1,0],\"picking\":false}]}}\n");
}

TEST_F(HexRunnerTest, TriggeredEventsRunDepthFirstAndSwitchTapsOff) {
    const std::string logs = Run("frames 1\nevent 0 0 10006\ndump switches cells\n", "log");
    const std::string want =
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(0, 0) 执行:10006\"}}\n"
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(0, 0) 执行:70001\"}}\n";
    EXPECT_NE(logs.find(want), std::string::npos) << logs;
    const std::string dump = Run("frames 1\nevent 0 0 10006\ndump switches\n", "dump");
    EXPECT_NE(dump.find("\"groundEvents\":false,\"cloudEvents\":false"), std::string::npos);
}

TEST_F(HexRunnerTest, CleanGroundShowsWhenTheClearAnimationEnds) {
    const std::string dumps =
        Run("frames 1\nevent 0 0 10001\ndump cells\nwait 0.5\ndump cells\n", "dump");
    EXPECT_NE(dumps.find("{\"pos\":[0,0],\"type\":1,\"ground\":0,\"cloud\":1,"
                         "\"playingAnimation\":true,\"groundRes\":\"G/H\""),
              std::string::npos)
        << dumps;
    EXPECT_NE(dumps.find("{\"pos\":[0,0],\"type\":1,\"ground\":0,\"cloud\":1,"
                         "\"playingAnimation\":false,\"groundRes\":\"G/N\""),
              std::string::npos)
        << dumps;
    EXPECT_NE(Run("frames 1\nevent 0 0 10001\n", "stat")
                  .find("\"event\":\"GREENING_X_Y\",\"param\":\"{\\\"pos\\\":[0, 0]}\""),
              std::string::npos);
}

TEST_F(HexRunnerTest, PlayerAndAnimatorEvents) {
    const std::string dump =
        Run("frames 1\nevent 2 1 70003\nevent 0 0 100001\nframes 1\ndump player\n", "dump");
    EXPECT_EQ(dump,
              "{\"dump\":{\"frame\":2,\"time\":0.033,\"player\":{\"pos\":[12,0,4.157],"
              "\"rotationY\":90,\"visible\":false,\"state\":\"idle\"}}}\n");
}

}  // namespace
