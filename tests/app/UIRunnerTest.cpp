// Panels, event panels and resources driven through `greenhex run` with clicks only, on a
// package made here.
#include <gtest/gtest.h>

#include <string>

#include "support/HexWorld.h"

namespace {

using testing_support::HexWorld;

// Each test gets a fresh package from SetUp. Tables and panels are tied together by event ids:
// 30001 shows UI/Ask, whose Yes button leads to 90001, which opens UI/Main.
class UIRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        world.Map("0,0,1,0,0,,\n1,0,1,0,0,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        Table("BuildConfig/游戏资源表_GameResCfg",
              "Index,ResName,InitialNum\na,b,c\nint,string,int\n", "1,Gold,10\n2,Wood,0\n");
        // The last column tells opening from closing: 90003 with 0 opens UI/Closer, and 90004 with
        // 1 closes it again.
        Table("MapConfig/界面事件表_PanelEventCfg",
              "Index,ResPath,EventType\na,b,c\nint,string,int\n",
              "90001,UI/Main,0\n90002,UI/Main,1\n90003,UI/Closer,0\n90004,UI/Closer,1\n");
        Table("MapConfig/UI事件表_UIEventCfg",
              "Index,ResPath,BtnEvents,FailEvents,IgnoreGridPos\na,b,c,d,e\n"
              "int,string,string,string,bool\n",
              "30001,UI/Ask,90001,90002,1\n");
        world.Template("UI/Main", R"({"name": "Main", "children": [{"name": "Gold", "components": [
            {"kind": "Text"}, {"kind": "SLG_ResItem", "fields": {"BindResType": 1,
             "ShowText": {"ref": ""}}}]}]})");
        // No is there and active but is no raycast target, so a click on it is a valid script line
        // that changes nothing. A path that does not exist would end the run with status 2.
        world.Template("UI/Ask", R"({"name": "Ask", "components": [
            {"kind": "UIComponent", "fields": {"BtnRoot": {"ref": "Root"},
              "allBtns": [{"ref": "Root/Yes"}], "BtnRefuses": [{"ref": "Root/No"}]}}],
          "children": [{"name": "Root", "children": [
            {"name": "Yes", "components": [{"kind": "Image"}]},
            {"name": "No", "components": [{"kind": "Image", "fields": {"raycastTarget": false}}]}]}]})");
        // Its button's listener subscribes when the button starts.
        world.Template("UI/Closer", R"({"name": "Closer", "components": [{"kind": "Image"},
            {"kind": "Button"}, {"kind": "UIBtnEvent", "fields": {"clickEvents": [90004]}}]})");
        // Opened panels appear under UIRoot/PanelRoot with "(Clone)" added to their name, and the
        // scripts' click paths rely on both.
        world.Playable("", "[]",
                       R"({"name": "UIRoot", "components": [{"kind": "Canvas"}],
                           "children": [{"name": "PanelRoot"}]})");
    }
    // The header has three lines, for names, placeholders and types, and a note line is put before
    // it, so the rows begin on the fifth line of the file.
    void Table(const std::string& path, const std::string& header, const std::string& rows) {
        world.pkg.Write("CsvConfig/" + path + ".csv", "note\n" + header + rows);
    }
    // Keeps the dump lines from "time" onwards and blanks the others, then adds the error stream
    // so that a test can look for a script error in the same string. Log lines do not get through.
    std::string Run(const std::string& script, int wantStatus = 0) {
        const auto run = world.RunScript(script);
        EXPECT_EQ(run.status, wantStatus) << run.err;
        return world.EachLine(run.out, [](const std::string& line) {
            // A dump line must contain "time": without it, find gives npos and substr throws.
            return line.rfind("{\"dump\":", 0) == 0 ? line.substr(line.find("\"time\"")) : "";
        }) + run.err;
    }

    HexWorld world;
};

TEST_F(UIRunnerTest, ButtonsOfAnEventPanelRunTheirEvents) {
    const std::string out =
        Run("frames 1\nevent 0 0 30001\ndump panels ui\n"
            "click UIRoot/PanelRoot/Ask(Clone)/Root/No\ndump ui\n"  // takes no touches
            "click UIRoot/PanelRoot/Ask(Clone)/Root/Yes\ndump panels ui resources\n");
    // An event panel shows up among the UI objects but is not counted as an open panel.
    EXPECT_NE(out.find("\"panels\":[],\"ui\":[\"Ask(Clone)\"]"), std::string::npos) << out;
    EXPECT_NE(out.find("\"ui\":[\"Ask(Clone)\"]}}"), std::string::npos) << out;
    // The dump writes resources first although the script asks for them last, so the text follows
    // the dump's order. Yes has also removed Ask and left Main alone.
    EXPECT_NE(out.find("\"resources\":{\"1\":10,\"2\":0},\"panels\":[\"UI/Main\"],"
                       "\"ui\":[\"Main(Clone)\"]"),
              std::string::npos)
        << out;
}

TEST_F(UIRunnerTest, AClickReachesAPanelOpenedJustBefore) {
    // No frame may be put between the event and the click: the test is about a button that has not
    // had a frame of its own to start in.
    const std::string out =
        Run("frames 1\nevent 0 0 90003\ndump panels\nclick UIRoot/PanelRoot/Closer(Clone)\n"
            "frames 1\ndump panels\n");
    EXPECT_NE(out.find("\"panels\":[\"UI/Closer\"]"), std::string::npos) << out;
    EXPECT_NE(out.find("\"panels\":[]"), std::string::npos) << out;
}

TEST_F(UIRunnerTest, ClickOnNothingIsAScriptError) {
    // Status 2 stands for a script error, and the message is found because Run appends the error
    // stream.
    const std::string out = Run("frames 1\nclick UIRoot/PanelRoot/Nowhere\n", 2);
    EXPECT_NE(out.find("no active UI element at 'UIRoot/PanelRoot/Nowhere'"), std::string::npos)
        << out;
}

// A drag guide whose root is elsewhere (the map) covers the screen with a child on it: the
// child's drag would come back to the guide, so it is passed on behind the guide's own tree.
TEST_F(UIRunnerTest, ADragGuideDoesNotPassADragToItsOwnChild) {
    // Replaces the scene from SetUp with one that has the guide in it.
    world.Playable("", "[]",
                   R"({"name": "UIRoot", "components": [{"kind": "Canvas"}],
                       "children": [{"name": "PanelRoot"},
                         {"name": "Guide", "components": [
                           {"kind": "RectTransform", "fields": {"anchorMin": [0, 0],
                            "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                           {"kind": "Image"},
                           {"kind": "UIDragComponent", "fields": {"root": {"ref": "GridRoot"}}}],
                          "children": [{"name": "Hand", "components": [
                           {"kind": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
                           {"kind": "Image"}]}]}]})");
    // RunScript is called directly because Run would drop the log lines, and the check for an
    // absent one would then pass whatever happened.
    const auto run = world.RunScript("frames 1\npress 640 360\ndrag 660 360\ndump camera\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("点击事件到了:Hand"), std::string::npos) << run.out;
    // Shows that the script got past the drag to its last line, so the missing log line comes from
    // a drag that was really handled.
    EXPECT_NE(run.out.find("\"camera\":"), std::string::npos) << run.out;
}

}  // namespace
