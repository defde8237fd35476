#include <gtest/gtest.h>

#include <string>

#include "support/HexWorld.h"

namespace {

// A package of its own: two cells, a slanted camera, the map's touch input, no start events.
class RunnerPointerTest : public testing::Test {
protected:
    void SetUp() override {
        world.Map("0,0,1,1,1,,\n1,0,1,2,1,,\n");
        world.GridRes("1,,,,,,,,,,10002,10003,10001\n");
        world.pkg.Write("settings.json",
                        R"({"startScene": "Scenes/Map", "referenceResolution": [1280, 720],
                            "layers": {"18": "Building", "19": "Ground", "20": "PreBuild"}})");
        world.pkg.Write("Scenes/Map.json", R"({"objects": [
            {"name": "GridRoot"}, {"name": "Player"},
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -16.782],
             "rotation": [50, 0, 0],
             "components": [{"kind": "Camera",
                             "fields": {"orthographic": true, "orthographicSize": 10}}]},
            {"name": "TouchInput", "components": [{"kind": "InputMgr"}]},
            {"name": "GameStarter", "components": [{"kind": "HexGameStarter", "fields": {
                "GridRoot": {"ref": "GridRoot"}, "Player": {"ref": "Player"},
                "CameraLB": [-5, -30], "CameraRT": [5, 30], "StartEvents": []}}]}]})");
    }

    std::string Run(const std::string& script) {
        const auto run = world.RunScript(script);
        EXPECT_EQ(run.status, 0) << run.err;
        // Only what the pointer commands did: the lines after the first frame.
        return world.EachLine(run.out, [](const std::string& line) {
            return line.find("\"frame\":0") == std::string::npos &&
                           line.find("\"frame\":1,") == std::string::npos
                       ? line + "\n"
                       : "";
        });
    }

    testing_support::HexWorld world;
};

TEST_F(RunnerPointerTest, TapsRunTheCellsEventsAndDragsPanTheCamera) {
    const std::string out =
        Run("frames 1\n"
            "tap 640 360\n"  // the screen centre looks at cell (0, 0): half dirty
            "press 640 360\n"
            "drag 650 360\n"  // a drag ends the tap; the ground follows the finger
            "release 650 360\n"
            "dump camera\n"
            "press 640 360\n"
            "drag 2000 360\n"  // far to the right: the camera stops at x = -5
            "release 2000 360\n"
            "dump camera\n");
    EXPECT_EQ(out,
              "{\"log\":{\"frame\":3,\"level\":\"info\",\"text\":\"位置:(0, 0) 执行:10002\"}}\n"
              "{\"dump\":{\"frame\":6,\"time\":0.1,\"camera\":{\"pos\":[-0.278,20,-16.782],"
              "\"moving\":false}}}\n"
              "{\"dump\":{\"frame\":9,\"time\":0.15,\"camera\":{\"pos\":[-5,20,-16.782],"
              "\"moving\":false}}}\n");
}

}  // namespace
