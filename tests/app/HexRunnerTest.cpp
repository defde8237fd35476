// The hex map driven through `greenhex run` alone, on packages made here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "support/HexWorld.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::HexWorld;

// A small level: row 0 holds half-dirty (0, 0), clean (1, 0) and fully dirty (2, 0) ground;
// row 1 an event cloud at (0, 1), a full cloud at (1, 1) and clear cells beside them.
class HexRunnerTest : public testing::Test {
protected:
    // In the map rows the fourth column is the ground state (0 clean, 1 half dirty, 2 fully dirty)
    // and the fifth the cloud state. Grid events name an area: 10003 uses area 2, the offsets 0:0
    // and 1:0, so run at (0, 1) it reaches (0, 1) and (1, 1).
    void SetUp() override {
        world.Map(
            "0,0,1,1,1,,\n1,0,1,0,1,,\n2,0,1,2,1,,\n"
            "-1,1,1,0,1,,\n0,1,1,0,2,,\n1,1,1,0,0,,\n2,1,1,0,1,,\n");
        // The last columns list what a tap runs: 10001 for half-dirty ground, 10002 for fully
        // dirty ground, and 10003 followed by 10004 for an event cloud.
        world.GridRes("1,G/N,G/H,G/F,C/F,,C/E,C/HF,C/HN,,10001,10002,10003|10004\n");
        world.Areas("1,0:0\n2,0:0|1:0\n3,1:1|2:1\n4,2:1\n");
        world.GridEvents(
            "10001,1,1,2:0\n"
            "10002,1,1,2:1\n"
            "10003,1,2,1:1\n"
            "10004,1,1,4:1|5:10005\n"
            "10005,0,3,3:0\n"
            "10006,1,1,5:70001|2:0\n"
            "10007,0,4,7:500\n");
        // Picking up the item runs 10002 at once and 10001 after 500 ms.
        world.Items("1,Item/Seed,0:10002|500:10001\n");
        // 70001 switches ground and cloud taps off and 70002 switches them back on. Both are start
        // events, so their order in StartEvents matters: the other way round, the map would take
        // no taps.
        world.PlayerEvents("70001,2:0|3:0\n70002,2:1|3:1\n70003,1:0|4:90\n70004,6:0\n");
        for (const char* path : {"G/N", "G/H", "G/F", "C/F", "C/E", "C/HF", "C/HN", "Item/Seed"})
            world.Template(path, std::string("{\"name\": \"") + path + "\"}");
        // The clear animation lasts 0.2 s, which is why the tests wait 0.5 s before they expect
        // the clean ground.
        world.Template("Fx/Clear", R"({"name": "Clear",
            "components": [{"kind": "Director", "fields": {"duration": 0.2}}]})");
        // CameraLB and CameraRT limit the camera's x to -6 and 6, narrower than the map, so a move
        // to (2, 1) runs into the limit.
        world.Playable(R"("PrefabClearGrid": "Fx/Clear", "StartEvents": [70001, 70002],
                          "CameraLB": [-6, -30], "CameraRT": [6, 30])",
                       R"([{"kind": "Animator", "fields": {"states": [{"name": "idle"},
                           {"name": "shoot"}], "defaultState": "idle"}}])",
                       R"({"name": "Statue", "components": [
                           {"kind": "HexEventListener", "fields": {"DataList": [
                             {"eventId": 100001, "animationName": "Bow"}]}},
                           {"kind": "Animator", "fields": {"states": [{"name": "Bow"}]}}]})");
    }

    // The lines of one kind ("dump", "log", "stat") of a run, in order.
    std::string Run(const std::string& script, const std::string& kind) {
        // Each call plays the script from the beginning, so asking for the dumps and then the logs
        // of one script runs it twice.
        const auto run = world.RunScript(script);
        EXPECT_EQ(run.status, 0) << run.err;
        return world.EachLine(run.out, [&kind](const std::string& line) {
            return line.rfind("{\"" + kind + "\":", 0) == 0 ? line + "\n" : "";
        });
    }

    // Belongs to the fixture, so a template overwritten in one test is back to its default in the
    // next.
    HexWorld world;
};

// Every cell the runner takes maps to a screen point and back without overflow (the
// sanitizer build checks it): taps far off the map do nothing.
TEST_F(HexRunnerTest, TapsOnTheFarthestCellsDoNothing) {
    // The cells are the smallest and largest 32-bit integers, and the corners 5 and 2 are within
    // the allowed 0 to 5, so the commands are accepted and the extreme cells reach the conversion.
    const std::string dumps =
        Run("frames 1\ntap-cell 2147483647 2147483647\ntap-cell -2147483648 -2147483648\n"
            "press-cell 2147483647 -2147483648 5\nrelease-cell -2147483648 2147483647 2\n"
            "dump timers\n",
            "dump");
    // The dump comes last in the script, so finding it shows that the run got through the taps.
    EXPECT_NE(dumps.find("\"timers\":"), std::string::npos) << dumps;
}

// The switches are all on because 70002 ran after 70001. The time 0.017 is one frame of 1/60 s,
// rounded to three places.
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

// Cell (x, y) is centred at 4.8 × (x + y / 2) along x, so (1, 1) is at 7.2 and (2, 1) at 12. The
// marker's 9.6 is halfway between them.
TEST_F(HexRunnerTest, CloudsClearOverALocalAreaAndTheMarkerComesBeside) {
    const std::string script = "frames 1\nevent 0 1 10003\ndump player\n";
    // (0, 1) first, beside (-1, 1); then (1, 1), beside (2, 1), facing west.
    EXPECT_EQ(Run(script, "dump"),
              "{\"dump\":{\"frame\":1,\"time\":0.017,\"player\":{\"pos\":[9.6,0,4.157],"
              "\"rotationY\":270,\"visible\":true,\"state\":\"shoot\"}}}\n");
    const std::string stats = Run(script, "stat");
    // Both lines belong to frame 1, and the search string joins them, so it checks that (0, 1) is
    // cleared directly before (1, 1). The param is JSON inside a JSON string, hence the escaped
    // quotes.
    EXPECT_NE(stats.find("{\"stat\":{\"frame\":1,\"event\":\"CLOUD_CLEAR_X_Y\",\"param\":"
                         "\"{\\\"pos\\\":[0, 1]}\"}}\n{\"stat\":{\"frame\":1,\"event\":"
                         "\"CLOUD_CLEAR_X_Y\",\"param\":\"{\\\"pos\\\":[1, 1]}\"}}\n"),
              std::string::npos)
        << stats;
}

// The event runs twice on the same cell, yet one item is dumped: a second one does not pile up on
// the first.
TEST_F(HexRunnerTest, ItemsLandOnTheEventsOwnCell) {
    EXPECT_EQ(Run("frames 1\nevent 1 0 10004\nevent 1 0 10004\ndump items actors\n", "dump"),
              "{\"dump\":{\"frame\":1,\"time\":0.017,\"actors\":[{\"kind\":\"item\",\"pos\":[1,0],"
              "\"area\":[[1,0]]}],\"items\":[{\"id\":1,\"pos\":[1,0],\"picking\":false}]}}\n");
}

TEST_F(HexRunnerTest, TriggeredEventsRunDepthFirstAndSwitchTapsOff) {
    const std::string logs = Run("frames 1\nevent 0 0 10006\ndump switches cells\n", "log");
    // The start events have already logged 70001 at (0, 0), so the line for 10006 has to stand
    // directly before it to show that the trigger ran it.
    const std::string want =
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(0, 0) 执行:10006\"}}\n"
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(0, 0) 执行:70001\"}}\n";
    EXPECT_NE(logs.find(want), std::string::npos) << logs;
    const std::string dump = Run("frames 1\nevent 0 0 10006\ndump switches\n", "dump");
    EXPECT_NE(dump.find("\"groundEvents\":false,\"cloudEvents\":false"), std::string::npos);
}

// The cell's state and its look change at different times: ground is 0 as soon as the event runs,
// but the half-dirty G/H stays until the 0.2 s animation is over and G/N replaces it.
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

// A clear animation whose player never stops (it loops) would keep the cell animating for
// good: it ends at its duration, and the checker warns about it.
TEST_F(HexRunnerTest, AClearAnimationThatNeverStopsEndsAtItsDuration) {
    // Overwrites the template from SetUp before the run starts; wrapMode is what differs.
    world.Template("Fx/Clear", R"({"name": "Clear",
        "components": [{"kind": "Director", "fields": {"duration": 0.2, "wrapMode": "Loop"}}]})");
    const std::string dumps = Run("frames 1\nevent 0 0 10001\nwait 0.5\ndump cells\n", "dump");
    EXPECT_NE(dumps.find("{\"pos\":[0,0],\"type\":1,\"ground\":0,\"cloud\":1,"
                         "\"playingAnimation\":false,\"groundRes\":\"G/N\""),
              std::string::npos)
        << dumps;
    std::ostringstream out, err;
    // The exit status is not checked, since the test is about the warning's text.
    app::Main({"check", "--package", world.pkg.Root().string()}, out, err);
    EXPECT_NE(out.str().find("Scenes/HexGame.json:"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(": warning: HexGameStarter.PrefabClearGrid: the timeline player of "
                             "Fx/Clear never stops (wrapMode Loop); the cell's animation ends "
                             "after its duration, 0.2 s"),
              std::string::npos)
        << out.str();
}

// Event 70003 puts the marker on the centre of (2, 1), x = 4.8 × 2.5 = 12, hides it and turns it
// to 90. Event 100001 goes to the statue's listener, and the marker's own state stays idle.
TEST_F(HexRunnerTest, PlayerAndAnimatorEvents) {
    const std::string dump =
        Run("frames 1\nevent 2 1 70003\nevent 0 0 100001\nframes 1\ndump player\n", "dump");
    EXPECT_EQ(dump,
              "{\"dump\":{\"frame\":2,\"time\":0.033,\"player\":{\"pos\":[12,0,4.157],"
              "\"rotationY\":90,\"visible\":false,\"state\":\"idle\"}}}\n");
}

// Taps one cell of each sort and reads from the log which events ran, in order. The last tap
// follows 70001, so the ground of (2, 0), washed to half dirty by then, no longer reacts.
TEST_F(HexRunnerTest, TapsOnCellsRunTheCellTypesEvents) {
    const std::string logs =
        Run("frames 1\ntap-cell 0 0\ntap-cell 2 0\ntap-cell 0 1\ntap-cell 1 1\nevent 0 0 70001\n"
            "tap-cell 2 0\n",
            "log");
    // After the start events: half dirty, fully dirty, the event cloud (10003, then 10004,
    // which triggers 10005 at its target); the full cloud and the switched-off ground run
    // nothing.
    std::string infos;
    std::istringstream in(logs);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"info\"") != std::string::npos)
            infos += line.substr(line.find("text") + 7) + "\n";
    EXPECT_EQ(
        infos,
        "位置:(0, 0) 执行:70001\"}}\n位置:(0, 0) 执行:70002\"}}\n"
        "位置:(0, 0) 执行:10001\"}}\n位置:(2, 0) 执行:10002\"}}\n位置:(0, 1) 执行:10003\"}}\n"
        "位置:(0, 1) 执行:10004\"}}\n位置:(0, 1) 执行:10005\"}}\n位置:(0, 0) 执行:70001\"}}\n")
        << logs;
    EXPECT_NE(Run("frames 1\ntap-cell 0 1\n", "stat")
                  .find("\"event\":\"CLOUD_CLICK_X_Y\",\"param\":\"{\\\"pos\\\":[0, 1]}\""),
              std::string::npos);
}

// Event 10004 lays the item on (1, 0) and the tap takes it. The wait of 0.6 s lets the second
// event, due after 500 ms, run before the cells are dumped.
TEST_F(HexRunnerTest, TappedItemsAreTakenAndTheirEventsFollowAtTheirCell) {
    const std::string script =
        "frames 1\nevent 1 0 10004\ntap-cell 1 0\ndump items\nwait 0.6\ndump cells\n";
    const std::string dumps = Run(script, "dump");
    EXPECT_NE(dumps.find("\"items\":[]"), std::string::npos) << dumps;
    // 0:10002 then 500:10001 at (1, 0): washed to half dirty, then cleaned.
    EXPECT_NE(dumps.find("{\"pos\":[1,0],\"type\":1,\"ground\":0,"), std::string::npos) << dumps;
    // The cell was clean from the start, so its final state alone would not show that anything
    // happened. The log proves that both events ran there, 10002 before 10001.
    const std::string logs = Run(script, "log");
    const auto first = logs.find("位置:(1, 0) 执行:10002");
    const auto second = logs.find("位置:(1, 0) 执行:10001");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

// Event 10007 sends the camera towards (2, 1) at x = 12, and CameraRT holds it at 6. The move
// takes 500 ms, so the first dump finds it moving and the one a second later finds it at rest.
TEST_F(HexRunnerTest, CameraMovesAreClampedAndDragsFollowTheSwitch) {
    const std::string dumps =
        Run("frames 1\nevent 0 0 10007\ndump camera\nwait 1\ndump camera\n", "dump");
    EXPECT_NE(dumps.find("\"camera\":{\"pos\":[6,20,"), std::string::npos) << dumps;
    EXPECT_NE(dumps.find("\"moving\":true"), std::string::npos) << dumps;
    EXPECT_NE(dumps.find("\"moving\":false"), std::string::npos) << dumps;
}

// Plays the same drag with and without event 70004, which turns cameraDrag off. The position
// searched for is the camera's starting one: it must be gone after the first drag and still there
// after the second.
TEST_F(HexRunnerTest, DragsBetweenCellsPanTheCameraUnlessSwitchedOff) {
    const std::string pan = "press-cell 0 0\ndrag-cell 1 0 5\nrelease-cell 1 0 5\ndump camera\n";
    const std::string moved = Run("frames 1\n" + pan, "dump");
    EXPECT_EQ(moved.find("\"camera\":{\"pos\":[0,20,-16.782]"), std::string::npos) << moved;
    const std::string still = Run("frames 1\nevent 0 0 70004\n" + pan + "dump switches\n", "dump");
    EXPECT_NE(still.find("\"camera\":{\"pos\":[0,20,-16.782]"), std::string::npos) << still;
    EXPECT_NE(still.find("\"cameraDrag\":false"), std::string::npos) << still;
}

// A malformed command ends the run with status 2, and the 1 in the message is the script's line.
// The cases try one value beyond each end of the corner range, a fractional cell and an argument
// too many.
TEST_F(HexRunnerTest, CellCommandsCheckTheirNumbers) {
    struct Case {
        std::string script, error;
    };
    const Case cases[] = {
        {"press-cell 0 0 6\n", ":1: press-cell needs a corner from 0 to 5"},
        {"drag-cell 0 0 -1\n", ":1: drag-cell needs a corner from 0 to 5"},
        {"tap-cell 0.5 0\n", ":1: tap-cell needs a cell of whole numbers"},
        {"tap-cell 0 0 1\n", ":1: wrong number of arguments for 'tap-cell'"},
    };
    for (const auto& c : cases) {
        const auto run = world.RunScript(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

// The first level of the default package plays without a content error: what is logged as
// an error is only a manager this build does not have yet.
TEST(HexDefaultLevel, PlaysWithoutContentErrors) {
    // No package is named on the command line, so the run uses the default one. The script lies in
    // a temporary directory, outside that content.
    const testing_support::TempDir temp;
    const std::string file = (temp / "hex-default.txt").string();
    // The guide's three lines first: while it talks, the map under it takes no taps.
    std::ofstream(file) << "wait 1.6\ntap 640 100\nwait 1.6\ntap 640 100\nwait 1\ntap 640 100\n"
                           "wait 1\nframes 2\ntap-cell 1 0\ntap-cell 1 1\nevent 0 2 10006\n"
                           "tap-cell 0 2\nwait 1.5\nevent 0 0 100001\ntap-cell -2 2\nwait 1\n"
                           "dump switches items player\n";
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"run", "--script", file, "--scene", "Scenes/HexGame"}, out, err), 0)
        << err.str();
    std::istringstream in(out.str());
    int clouds = 0;
    for (std::string line; std::getline(in, line);) {
        // Errors about managers not in the build or about Android are expected and let through;
        // any other error line fails the test and is printed.
        if (line.find("\"level\":\"error\"") != std::string::npos &&
            line.find("is not in this build") == std::string::npos &&
            line.find("Android") == std::string::npos)
            ADD_FAILURE() << line;
        if (line.find("CLOUD_CLEAR_X_Y") != std::string::npos) ++clouds;
    }
    // A lower bound of 12, so content that clears further clouds still passes.
    EXPECT_GE(clouds, 7 + 1 + 3 + 1);  // the start, a cloud tap, the chest's events, a tap
    EXPECT_NE(out.str().find("\"switches\":{\"groundEvents\":true,\"cloudEvents\":true,"),
              std::string::npos);
}

}  // namespace
