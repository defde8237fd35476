// Story graphs of packages made here, driven through `greenhex run` with clicks alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "support/HexWorld.h"

namespace {

namespace fs = std::filesystem;

// A story scene over a one-cell hex game that waits for the story: the story manager with
// its video player, the panels' root, the video surface.
constexpr const char* kScene = R"({"objects": [
  {"name": "GridRoot"},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -16.782], "rotation": [50, 0, 0],
   "components": [{"kind": "Camera", "fields": {"orthographic": true, "orthographicSize": 12}}]},
  {"name": "Player"},
  {"name": "GameStarter", "components": [{"kind": "HexGameStarter", "enabled": false,
    "fields": {"GridRoot": {"ref": "GridRoot"}, "Player": {"ref": "Player"}, "StartEvents": [10001]}}]},
  {"name": "UIRoot", "components": [{"kind": "Canvas"}], "children": [
    {"name": "StoryRoot"},
    {"name": "FightEnd", "components": [{"kind": "RectTransform", "fields": {"sizeDelta": [10, 10]}},
      {"kind": "Image"}, {"kind": "OptionEventListener", "fields": {"eventType": "FightGame_End"}}]},
    {"name": "VideoBg", "children": [{"name": "VideoTexture", "components": [
      {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"kind": "RawImage"}, {"kind": "StoryVideoSkip"}]}]}]},
  {"name": "Story", "components": [{"kind": "VideoPlayer"},
    {"kind": "StoryGameMgr", "fields": {"videoPlayer": {"ref": "Story"}, "uiRoot": {"ref": "UIRoot/StoryRoot"},
     "videoImage": {"ref": "UIRoot/VideoBg/VideoTexture"}, "videoRoot": {"ref": "UIRoot/VideoBg"}}},
    {"kind": "SwitchGameMgr"}]}]})";

// The panel child that the talk case clicks as Talk(Clone)/TapArea, so its name is part of that
// script. Its listener carries Talk_End, and the click on it is what lets the Talk node finish.
constexpr const char* kTapArea = R"({"name": "TapArea", "components": [
    {"kind": "RectTransform", "fields": {"sizeDelta": [200, 100]}}, {"kind": "Image"},
    {"kind": "OptionEventListener", "fields": {"root": {"ref": ""}, "eventType": "Talk_End"}}]})";

// The index goes in twice, into the object's name and into its listener's eventIndex. Choice(5) is
// thus clicked as Choice5 and reports choice 5; if the two drifted apart, a script would click one
// choice and the graph would take another.
std::string Choice(int index) {
    return R"({"name": "Choice)" + std::to_string(index) + R"(", "components": [
        {"kind": "RectTransform", "fields": {"sizeDelta": [100, 50]}}, {"kind": "Image"},
        {"kind": "OptionEventListener", "fields": {"root": {"ref": ""}, "eventIndex": )" +
           std::to_string(index) + "}}]}";
}

// The package is written once by SetUp and then serves the whole table of cases, while Run
// replaces just the graph and the script between them. A change to a shared file therefore reaches
// each case that names it.
class StoryRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        // One row makes one cell, at (0, 0). The hex-game case looks for exactly that position in
        // its cells dump, and the camera case moves to it.
        world.Map("0,0,1,0,0,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        world.Areas("1,0:0\n");
        // The id must stay the one listed under StartEvents in kScene: the hex-game case takes the
        // log line that runs 10001 on (0, 0) as proof that the map was started.
        world.GridEvents("10001,1,1,1:0\n");
        world.Playable("");
        world.pkg.Write("Scenes/Story.json", kScene);
        // The panel is joined from raw strings around kTapArea, which closes its own braces, so
        // the text after it has to begin with a comma.
        world.pkg.Write("UIPrefab/Talk.json", std::string(R"({"name": "Talk", "children": [)") +
                                                  kTapArea + R"(, {"name": "Context",
            "components": [{"kind": "Text", "fields": {"text": "Hello there"}}]}],
            "components": [{"kind": "UITalk", "fields": {"DisplayPercent": 0.5}}]})");
        // Choices 0 and 1 match the two exits of kChoiceNode. Choice 5 has no exit there and
        // exists for the case where a click must finish nothing.
        world.pkg.Write("UIPrefab/Choice.json", R"({"name": "Choice", "children": [)" + Choice(0) +
                                                    ", " + Choice(1) + ", " + Choice(5) + "]}");
        // An object with no components is enough here, since the nodes that load it are in the
        // graphs for the events they send.
        world.pkg.Write("Res/Thing.json", R"({"name": "Thing"})");
        // Plays 1 s; its animation stops it at 0.2 s (continue set 0) and sends "go" at 0.8 s.
        world.pkg.Write("Timeline/TL.json", R"({"name": "TL", "components": [
            {"kind": "Director", "fields": {"duration": 1}}, {"kind": "StoryAnimationEvent"},
            {"kind": "Animator", "fields": {"defaultState": "Cue", "states": [{"name": "Cue",
             "length": 1, "events": [{"at": 0.2, "function": "StopTimeline", "string": "0"},
                                     {"at": 0.8, "function": "SendEvent", "string": "go"}]}]}}]})");
        // The same 1 s timeline with two stops that cannot be used: "x" is not an integer, and 7
        // lies beyond the empty ContinueList of its case. Neither may pause it, so it has to be
        // over within the 1.2 s that the case waits.
        world.pkg.Write("Timeline/BadStops.json", R"({"name": "BadStops", "components": [
            {"kind": "Director", "fields": {"duration": 1}}, {"kind": "StoryAnimationEvent"},
            {"kind": "Animator", "fields": {"defaultState": "Cue", "states": [{"name": "Cue",
             "length": 1, "events": [{"at": 0.2, "function": "StopTimeline", "string": "x"},
                                     {"at": 0.3, "function": "StopTimeline", "string": "7"}]}]}}]})");
        // A real clip is taken from the source tree, in binary mode so that its bytes stay as they
        // are. If the file cannot be opened, the copy below is empty and nothing is reported at
        // this point.
        std::ifstream clip(fs::path(GREENHEX_SOURCE_DIR) / "content/Video/Opening.ogv",
                           std::ios::binary);
        world.pkg.Write("Video/Clip.ogv", std::string(std::istreambuf_iterator<char>(clip), {}));
        // Plain text under a video's extension makes opening fail, for the case in which the node
        // must end at once instead of holding up the story.
        world.pkg.Write("Video/Broken.ogv", "not a video");
        // The path UIRoot/PanelRoot/OtherThing does not exist in kScene, so a click on it succeeds
        // only once this scene is loaded. The scene has no story manager of its own, which makes
        // the story dump after the switch meaningful.
        world.pkg.Write("Scenes/Other.json", R"({"objects": [{"name": "UIRoot",
            "components": [{"kind": "Canvas"}], "children": [{"name": "PanelRoot",
            "children": [{"name": "OtherThing", "components": [{"kind": "RectTransform"},
            {"kind": "Image"}]}]}]}]})");
        // The wait of 100 s keeps SecondWait running when the dump is taken; a node that had
        // finished would no longer be listed.
        world.pkg.Write("Graph/Second.json", R"({"kind": "StoryGraph", "nodes": [
            {"id": "s", "kind": "StartNode", "out": {"exit": ["w"]}},
            {"id": "w", "kind": "WaitNode", "name": "SecondWait", "data": {"waitTime": 100}}]})");
    }

    // Runs `script` on the story of `nodes` (a StartNode "s" comes first).
    std::string Run(const std::string& nodes, const std::string& script) {
        // The start node's exit leads to "a", so the first node of a case must have that id. The
        // nodes come as a comma-separated list without brackets or a trailing comma, and the file
        // replaces the graph of the previous case.
        world.pkg.Write("Graph/StoryGraph.json",
                        R"({"kind": "StoryGraph", "nodes": [{"id": "s", "kind": "StartNode",)"
                        R"( "out": {"exit": ["a"]}}, )" +
                            nodes + "]}");
        const fs::path file = world.pkg.Root() / "script.txt";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the command reads it.
        std::ofstream(file) << script;
        std::ostringstream out, err;
        // The command runs inside the test process with its own output streams, so both can be
        // examined afterwards. The scene is named without the .json that its file has.
        const int status = app::Main({"run", "--script", file.string(), "--package",
                                      world.pkg.Root().string(), "--scene", "Scenes/Story"},
                                     out, err);
        // Status 0 is expected even from the cases whose story reports an error, such as a choice
        // without a port. ASSERT_EQ cannot be used in a function that returns a value, so after a
        // bad status the output is still returned and checked.
        EXPECT_EQ(status, 0) << err.str() << out.str();
        // Only standard output goes back, so the log lines that a case wants have to appear there;
        // the error stream is used for the failure message alone.
        return out.str();
    }

    testing_support::HexWorld world;
};

// Gives the exact text of a story dump: Running({"After"}) is
// "story":{"graph":"Graph/StoryGraph","running":["After"]}. Because the closing bracket is
// included, one more running node, or the same nodes in another order, does not match. No names
// give an empty list, which stands for a story with nothing left to run.
std::string Running(const std::vector<std::string>& names,
                    const std::string& graph = "StoryGraph") {
    std::string s = "\"story\":{\"graph\":\"Graph/" + graph + "\",\"running\":[";
    // The first name gets just its opening quote and later ones a comma before it. Names are not
    // escaped, so they must not hold quotes or backslashes.
    for (size_t i = 0; i < names.size(); ++i)
        s += (i ? ",\"" : "\"") + names[i] + "\"";
    return s + "]}";
}

struct Case {
    const char* name;
    std::string nodes;
    std::string script;
    // Plain substrings, each searched for behind the end of the one before. Text between them is
    // ignored.
    std::vector<std::string> want;  // in this order in the output
    // These may not occur anywhere in the output, not even before the first wanted text. The
    // default lets most cases leave the field out.
    std::vector<std::string> never = {};
};

// Fields without the surrounding braces, so that each case can add its own id, name, events and
// exits around them.
constexpr const char* kTalk = R"("kind": "TalkNode", "talkContext": "UIPrefab/Talk")";
// An exit's port is called "exitList " plus the index of the choice: a click on Choice1 leads
// through "exitList 1" to "n", the node named No.
constexpr const char* kChoiceNode =
    R"({"id": "a", "kind": "OptionNode", "name": "Ask", "UIPrefab": "UIPrefab/Choice",
        "exitList": [{"Description": "yes"}, {"Description": "no"}],
        "out": {"exitList 0": ["y"], "exitList 1": ["n"]}})";

// Both branches end in talk nodes that nobody clicks, so the branch taken is still running when
// the story is dumped.
std::string ChoiceGraph() {
    return std::string(kChoiceNode) + R"(, {"id": "y", "name": "Yes", )" + kTalk +
           R"(}, {"id": "n", "name": "No", )" + kTalk + "}";
}

TEST_F(StoryRunnerTest, StoriesRunByClicksAndTime) {
    // A dump lists just the nodes still running, so many cases end in a wait of 100 s that marks
    // where the story got to. Times are chosen to fall clearly on either side of an end: a wait of
    // 1 s is dumped after 0.9 s and again after 1.1 s. In the timeline case "go" is sent at 0.8 s,
    // in the middle of the pause, so the animation has to run on while the timeline stands still.
    const Case cases[] = {
        {"a choice picks its branch",
         ChoiceGraph(),
         "frames 2\nclick UIRoot/StoryRoot/Choice(Clone)/Choice1\nwait 0.2\ndump story\n",
         {"LoadUIPrefab:UIPrefab/Choice", "节点播放完毕:Ask", Running({"No"})}},
        {"a choice index with no port finishes nothing",
         ChoiceGraph(),
         "frames 2\nclick UIRoot/StoryRoot/Choice(Clone)/Choice5\nwait 0.2\ndump story\n",
         {"OptionNode Ask: no choice 5 (it has 2)", Running({"Ask"})},
         {"节点播放完毕:Ask"}},
        {"a talk panel opens after its events and closes on its click",
         std::string(R"({"id": "a", "kind": "WaitNode", "name": "Wait", "data": {"waitTime": 0.5},
            "out": {"exit": ["load"]}},
           {"id": "load", "kind": "LoadResNode", "name": "Load", "ResPrefab": "Res/Thing",
            "SendEvents": ["ping", "ping"], "out": {"exit": ["talk"]}},
           {"id": "talk", "name": "Talk", "EnterEvents": ["ping", "ping"], )") +
             kTalk + R"(, "out": {"exit": ["after"]}},
           {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         "frames 2\ndump story\nwait 0.6\ndump story\nclick UIRoot/StoryRoot/Talk(Clone)/TapArea\n"
         "wait 0.2\ndump story\n",
         {Running({"Wait"}), "节点播放完毕:Load", "LoadUIPrefab:UIPrefab/Talk", Running({"Talk"}),
          "节点播放完毕:Talk", Running({"After"})}},
        {"a timeline pauses until its events",
         R"({"id": "a", "kind": "TimelineNode", "name": "TL",
             "TimelineInfo": {"TimelinePrefab": "Timeline/TL"},
             "ContinueList": [{"ContinueNeedsEvents": ["go"]}], "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         // Paused from 0.2 s to 0.8 s: 1 s of playing ends at 1.6 s.
         "frames 1\nwait 1.4\ndump story\nwait 0.4\ndump story\n",
         {Running({"TL"}), "timeline 结束", "节点播放完毕:TL", Running({"After"})}},
        {"a stop the timeline cannot read keeps it playing",
         R"({"id": "a", "kind": "TimelineNode", "name": "TL",
             "TimelineInfo": {"TimelinePrefab": "Timeline/BadStops"}, "ContinueList": []})",
         "frames 1\nwait 1.2\ndump story\n",
         {"Timeline上配置的StopTimeline数据不对 不是整数:x",
          "Timeline上配置的StopTimeline数据超过了Graph上配置的长度:7", "节点播放完毕:TL",
          Running({})}},
        {"a wait ends by time",
         R"({"id": "a", "kind": "WaitNode", "name": "Wait", "data": {"waitTime": 1},
             "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         "frames 1\nwait 0.9\ndump story\nwait 0.2\ndump story\n",
         {Running({"Wait"}), Running({"After"})}},
        {"a wait without data never ends",
         R"({"id": "a", "kind": "WaitNode", "name": "Wait"})",
         "frames 1\nwait 5\ndump story\n",
         {Running({"Wait"})}},
        {"a graph change",
         R"({"id": "a", "kind": "ChangeGraphNode", "name": "Change",
             "GraphPrefab": "Graph/Second"})",
         "frames 2\ndump story\n",
         {"节点播放完毕:Change", Running({"SecondWait"}, "Second")}},
        {"a graph change without a graph stays",
         R"({"id": "a", "kind": "ChangeGraphNode",
             "name": "Change"})",
         "frames 2\ndump story\n",
         {"ChangeGraphNode Change: no graph", Running({"Change"})}},
        {"the hex-game node hands control to the map",
         R"({"id": "a", "kind": "HexGameNode", "name": "Hex"})",
         "frames 3\ndump story cells\n",
         {"位置:(0, 0) 执行:10001", "\"cells\":[{\"pos\":[0,0]", Running({"Hex"})}},
        {"a video plays to its end; the first end is CG_END_1",
         R"({"id": "a", "kind": "VideoNode", "data": {"clip": "Video/Clip"}, "HideVideoOnEnd": true,
             "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         "frames 2\ndump story\nwait 2.2\ndump story\n",
         {Running({"节点:VideoNode Clip"}), "视频播放结束:Clip", "CG_END_1",
          "节点播放完毕:节点:VideoNode Clip", Running({"After"})}},
        {"a tap skips the clip",
         R"({"id": "a", "kind": "VideoNode", "data": {"clip": "Video/Clip"},
             "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         "frames 2\ntap 640 360\ndump story\n",
         {"跳过视频:Video/Clip", Running({"After"})}},
        {"a clip that cannot be opened ends at once",
         R"({"id": "a", "kind": "VideoNode", "data": {"clip": "Video/Broken"},
             "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         "frames 2\ndump story\n",
         {"video Video/Broken", "节点播放完毕:节点:VideoNode Broken", Running({"After"})}},
        {"a video node without data waits",
         R"({"id": "a", "kind": "VideoNode"})",
         "frames 2\ndump story\n",
         {"视频数据不存在", Running({"节点:VideoNode 视频为空"})}},
        {"a scene switch loads its scene at the next frame; the story goes on in it",
         R"({"id": "a", "kind": "SwitchSceneNode", "name": "Switch",
             "FightGameInfo": {"ScenePath": "Scenes/Other"}, "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         // The click finds the element of the new scene; the story manager came along.
         "frames 1\ndump story\nframes 1\nclick UIRoot/PanelRoot/OtherThing\ndump story\n",
         {Running({"After"}), Running({"After"})}},
        {"a fight node finishes at FightGame_End",
         R"({"id": "a", "kind": "FightGameNode", "name": "Fight", "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         "frames 2\ndump story\nclick UIRoot/FightEnd\nframes 1\ndump story\n",
         {Running({"Fight"}), "节点播放完毕:Fight", Running({"After"})}},
        {"a camera move after its events, beside the map",
         R"({"id": "a", "kind": "HexGameNode", "name": "Hex"},
            {"id": "cam", "kind": "HexMoveCameraNode", "name": "Cam", "EnterEvents": ["look"],
             "MoveCameraInfo": {"POS": [0, 0], "durationMS": 100}},
            {"id": "z", "kind": "StartNode", "out": {"exit": ["cam", "w"]}},
            {"id": "w", "kind": "WaitNode", "name": "W", "data": {"waitTime": 0.2},
             "out": {"exit": ["say"]}},
            {"id": "say", "kind": "LoadResNode", "name": "Say", "ResPrefab": "Res/Thing",
             "SendEvents": ["look"]})",
         "frames 2\ndump story\nwait 0.25\ndump camera story\n",
         {Running({"Hex", "Cam", "W"}), "\"camera\":{\"pos\":", "\"moving\":true",
          Running({"Hex", "Cam"})}},
        {"a scene switch without a scene still enters its successors",
         R"({"id": "a", "kind": "SwitchSceneNode", "name": "Switch", "out": {"exit": ["after"]}},
            {"id": "after", "kind": "WaitNode", "name": "After", "data": {"waitTime": 100}})",
         "frames 2\ndump story\n",
         {"SwitchSceneNode Switch: no scene to switch to", Running({"After"})}},
    };
    for (const Case& c : cases) {
        // The cases share the same expectation lines, so the name is what tells in a failure which
        // of them it was.
        SCOPED_TRACE(c.name);
        const std::string out = Run(c.nodes, c.script);
        // Moving this position on makes repeated texts count separately. The scene switch wants
        // Running({"After"}) twice, and the second can only be met by the dump made in the new
        // scene.
        size_t at = 0;
        for (const std::string& w : c.want) {
            const size_t found = out.find(w, at);
            EXPECT_NE(found, std::string::npos) << "wanted after " << at << ": " << w << "\n"
                                                << out;
            // After a miss the position stays where it was, so the remaining texts are still
            // searched from the last match and one missing line does not bring down the rest.
            if (found != std::string::npos) at = found + w.size();
        }
        for (const std::string& n : c.never)
            EXPECT_EQ(out.find(n), std::string::npos) << n;
    }
}

}  // namespace
