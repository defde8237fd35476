// A trip away from the hex game and back, through `greenhex run` on a package made here: a
// story scene over a two-cell map, a second scene with a guide of its own that switches back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/HexWorld.h"

namespace {

constexpr const char* kStoryScene = R"({"objects": [
  {"name": "GridRoot"},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -16.782], "rotation": [50, 0, 0],
   "components": [{"kind": "Camera", "fields": {"orthographic": true, "orthographicSize": 12}}]},
  {"name": "TouchInput", "components": [{"kind": "InputMgr"}]},
  {"name": "Player"},
  {"name": "GameStarter", "components": [{"kind": "HexGameStarter", "enabled": false,
    "fields": {"GridRoot": {"ref": "GridRoot"}, "Player": {"ref": "Player"}, "StartEvents": [10001]}}]},
  {"name": "UIRoot", "components": [{"kind": "Canvas"}], "children": [{"name": "StoryRoot"}]},
  {"name": "Story", "components": [
    {"kind": "StoryGameMgr", "fields": {"uiRoot": {"ref": "UIRoot/StoryRoot"}}},
    {"kind": "SwitchGameMgr"}]}]})";

// Its guide manager is not a root, so it stays with its scene.
constexpr const char* kAwayScene = R"({"objects": [
  {"name": "AwayUI", "components": [{"kind": "Canvas"}]},
  {"name": "Guide", "children": [{"name": "AwayStory", "components": [
    {"kind": "StoryGameMgr", "fields": {"curGraph": "Graph/Away", "uiRoot": {"ref": "AwayUI"}}}]}]}]})";

constexpr const char* kTalk = R"({"name": "Talk", "components": [{"kind": "UITalk"}], "children": [
  {"name": "TapArea", "components": [{"kind": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
    {"kind": "Image"}, {"kind": "OptionEventListener", "fields": {"root": {"ref": ""}, "eventType": "Talk_End"}}]},
  {"name": "Context", "components": [{"kind": "Text", "fields": {"text": "Hi"}}]}]})";

// The story hands the map over, leaves after 0.5 s, talks 1.5 s after leaving and then
// leaves once more.
constexpr const char* kStoryGraph = R"({"kind": "StoryGraph", "nodes": [
  {"id": "s", "kind": "StartNode", "out": {"exit": ["hex"]}},
  {"id": "hex", "kind": "HexGameNode", "name": "Hex"},
  {"id": "s2", "kind": "StartNode", "out": {"exit": ["w"]}},
  {"id": "w", "kind": "WaitNode", "name": "Leave", "data": {"waitTime": 0.5}, "out": {"exit": ["go"]}},
  {"id": "go", "kind": "SwitchSceneNode", "name": "Go", "FightGameInfo": {"ScenePath": "Scenes/Away"},
   "out": {"exit": ["away"]}},
  {"id": "away", "kind": "WaitNode", "name": "Away", "data": {"waitTime": 1.5}, "out": {"exit": ["talk"]}},
  {"id": "talk", "kind": "TalkNode", "name": "Home", "talkContext": "UIPrefab/Talk",
   "out": {"exit": ["again"]}},
  {"id": "again", "kind": "SwitchSceneNode", "name": "Again",
   "FightGameInfo": {"ScenePath": "Scenes/Away"}, "out": {"exit": ["end"]}},
  {"id": "end", "kind": "WaitNode", "name": "End", "data": {"waitTime": 100}}]})";

constexpr const char* kHexSections = "cells actors items timers switches player panels";

class SceneTripTest : public testing::Test {
protected:
    void SetUp() override {
        world.Map("0,0,1,2,1,,\n1,0,1,2,1,,\n");  // no clouds
        world.GridRes("1,,,,,,,,,,,10003,\n");    // a tap on dirty ground runs 10003
        world.Areas("1,0:0\n");
        // 10001 at start-up half cleans the first cell; 10002 cleans it, as a player would.
        world.GridEvents("10001,1,1,2:1\n10002,1,1,2:0\n10003,1,1,2:1\n");
        world.Playable("\"StartEvents\": [10001]");
        std::ifstream in(world.pkg.Root() / "settings.json");
        std::string settings(std::istreambuf_iterator<char>(in), {});
        settings.replace(settings.find("Scenes/HexGame"), 14, "Scenes/Story");
        world.pkg.Write("settings.json", settings);
        world.pkg.Write("Scenes/Story.json", kStoryScene);
        world.pkg.Write("Scenes/Away.json", kAwayScene);
        world.pkg.Write("UIPrefab/Talk.json", kTalk);
        world.pkg.Write("Graph/StoryGraph.json", kStoryGraph);
    }

    // The away guide talks, then switches to `back`.
    void AwayGoesBackTo(const std::string& back) {
        world.pkg.Write("Graph/Away.json", R"({"kind": "StoryGraph", "nodes": [
            {"id": "s", "kind": "StartNode", "out": {"exit": ["t"]}},
            {"id": "t", "kind": "TalkNode", "name": "Away talk", "talkContext": "UIPrefab/Talk",
             "out": {"exit": ["b"]}},
            {"id": "b", "kind": "SwitchSceneNode", "name": "Back",
             "FightGameInfo": {"ScenePath": ")" +
                                               back + R"("}}]})");
    }

    std::string Run(const std::string& script) {
        const auto run = world.RunScript(script);
        EXPECT_EQ(run.status, 0) << run.err << run.out;
        return run.out;
    }

    testing_support::HexWorld world;
};

// The dumps of the hex sections, without their frame and time.
std::vector<std::string> HexDumps(const std::string& out) {
    std::vector<std::string> dumps;
    testing_support::HexWorld::EachLine(out, [&](const std::string& line) {
        const size_t cells = line.find("\"cells\":");
        if (line.starts_with("{\"dump\"") && cells != std::string::npos)
            dumps.push_back(line.substr(cells));
        return "";
    });
    return dumps;
}

size_t Count(const std::string& out, const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
        ++n;
    return n;
}

TEST_F(SceneTripTest, TheMapIsAsItWasLeftAfterEachTrip) {
    AwayGoesBackTo("Scenes/Story");
    const std::string back = "click AwayUI/Talk(Clone)/TapArea\nframes 3\ndump story\n";
    const std::string hex = kHexSections + std::string(" camera");
    const std::string out =
        Run("frames 2\nevent 0 0 10002\nframes 1\ndump " + hex +
            "\n"
            // Away: its guide talks in its own scene; a tap sends the story back.
            "wait 0.6\ndump story\n" +
            back + "dump " + hex +
            "\n"
            // Home again: the story's own talk opens in the map's scene.
            "wait 1.6\nclick UIRoot/StoryRoot/Talk(Clone)/TapArea\nframes 2\ndump story\n"
            "wait 0.3\n" +
            back + "dump " + hex + "\ntap-cell 1 0\nframes 1\n");
    const auto dumps = HexDumps(out);
    ASSERT_EQ(dumps.size(), 3u) << out;
    EXPECT_NE(dumps[0].find("\"pos\":[0,0],\"type\":1,\"ground\":0,\"cloud\":1"), std::string::npos)
        << dumps[0];
    EXPECT_EQ(dumps[1], dumps[0]);
    EXPECT_EQ(dumps[2], dumps[0]);
    // One start-up: its statistic, its start event and its bus listeners, once each.
    EXPECT_EQ(Count(out, "\"event\":\"LOADING_END\""), 1u) << out;
    EXPECT_EQ(Count(out, "执行:10001"), 1u) << out;
    EXPECT_EQ(Count(out, "已注册方法"), 0u) << out;
    // The guide of the other scene ran there, each visit from its start; the story went on.
    EXPECT_NE(out.find(R"("story":{"graph":"Graph/Away","running":["Away talk"]})"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(R"("story":{"graph":"Graph/StoryGraph","running":["Hex","Away"]})"),
              std::string::npos)
        << out;
    EXPECT_EQ(Count(out, "节点播放完毕:Away talk"), 2u) << out;
    EXPECT_NE(out.find("节点播放完毕:Home"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("story":{"graph":"Graph/StoryGraph","running":["Hex","End"]})"),
              std::string::npos)
        << out;
    // And the map takes taps again.
    EXPECT_NE(out.find("位置:(1, 0) 执行:10003", out.rfind("节点播放完毕:Back")), std::string::npos)
        << out;
}

// Another hex-game scene while the map waits aside: its starter stays idle, says where the
// map is, and the map's managers are left as they were.
TEST_F(SceneTripTest, AnotherHexSceneDoesNotStartTheMapAgain) {
    AwayGoesBackTo("Scenes/HexGame");
    // The marker is the map scene's, hidden with it.
    const std::string managers = "cells actors items timers switches panels";
    const std::string out =
        Run("frames 2\nevent 0 0 10002\nframes 1\ndump " + managers +
            "\nwait 0.6\nclick AwayUI/Talk(Clone)/TapArea\nframes 3\ndump " + managers + "\n");
    EXPECT_NE(out.find("HexGameStarter on 'GameStarter': the hex game runs already in "
                       "Scenes/Story; switch back to that scene. This starter stays idle"),
              std::string::npos)
        << out;
    EXPECT_EQ(Count(out, "执行:10001"), 1u) << out;
    EXPECT_EQ(Count(out, "\"event\":\"LOADING_END\""), 1u) << out;
    EXPECT_EQ(Count(out, "已注册方法"), 0u) << out;
    const auto dumps = HexDumps(out);
    ASSERT_EQ(dumps.size(), 2u) << out;
    EXPECT_EQ(dumps[1], dumps[0]);
}

}  // namespace
