// The goal line driven through `greenhex run` on a package made here: each dialogue's end
// shows the goal it asked for, what the player does ticks it off and pays its reward, and
// a goal of the row above leads on to the next.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/GuideTalkPackage.h"
#include "support/HexWorld.h"

namespace {

constexpr const char* kText = "UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox";

class GoalRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        // Three cells under event clouds, one half dirty.
        world.Map("0,0,1,0,1,,\n1,0,1,0,2,,\n2,0,1,0,2,,\n3,0,1,0,2,,\n4,0,1,1,1,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        world.Areas("1,0:0\n");
        world.GridEvents("10001,1,1,1:1\n10002,1,1,2:0\n");
        world.Playable("", "[]",
                       R"({"name": "UIRoot", "components": [{"kind": "Canvas"}],
                           "children": [{"name": "PanelRoot"}]})");
        Table("BuildConfig/游戏资源表_GameResCfg", "Index,ResName,InitialNum", "int,string,int",
              "1,Gold,10\n");
        Table("GuideConfig/聊天事件表_TalkEventConfig", "EventId,TalkId,EndEvents",
              "int,int,string", "110001,1,\n110002,2,\n");
        Table("GuideConfig/聊天表_TalkConfig",
              "TalkId,StepIndex,ActorId,LayerIndex,ResPath,NameTagResPath,Move,TalkContent,"
              "AudioPath",
              "int,int,int,int,string,string,string,string,string",
              "1,1,1,0,UI/Guide,,,A,\n2,1,1,0,UI/Guide,,,B,\n");
        testing_support::WriteGuideTalkTemplates(world.pkg);
        world.Template("UIPrefab/GoalLine", R"({"name": "Line", "children": [
            {"name": "Text", "components": [{"kind": "Text"}]},
            {"name": "Tick", "active": false}]})");
        Table("GuideConfig/引导目标表_GoalCfg", "Index,TalkId,Kind,Count,Text,Reward,DoneEvents",
              "int,int,string,int,string,string,string",
              "1,1,cloud,1,Clear a cloud,1:5,110002\n2,0,cloud,2,Two more,,\n"
              "3,2,wash,1,Wash,,\n");
    }
    void Table(const std::string& path, const std::string& names, const std::string& types,
               const std::string& rows) {
        world.pkg.Write("CsvConfig/" + path + ".csv",
                        "note\n" + names + "\n" + names + "\n" + types + "\n" + rows);
    }
    // The sections of every dump after its time, one dump a line.
    std::string Goals(const std::string& script) {
        const auto run = world.RunScript(script);
        EXPECT_EQ(run.status, 0) << run.err;
        return world.EachLine(run.out, [](const std::string& line) {
            if (line.rfind("{\"dump\":", 0) != 0) return std::string();
            const size_t at = line.find(',', line.find("\"time\":")) + 1;
            return line.substr(at, line.size() - at - 2) + "\n";
        });
    }

    testing_support::HexWorld world;
};

TEST_F(GoalRunnerTest, TheGoalLineFollowsTheGuide) {
    const std::string talk = std::string("wait 0.25\nclick ") + kText + "\nwait 0.3\n";
    const std::string out =
        Goals("frames 1\ndump goal\nevent 0 0 110001\n" + talk + "dump goal\n" +
              "event 1 0 10001\ndump goal resources\n"  // done: paid, and the next dialogue starts
              "wait 1.6\ndump goal\n"                   // the row below follows on
              "event 2 0 10001\ndump goal ui\nevent 3 0 10001\ndump goal\n" +
              talk + "dump goal\nevent 4 0 10002\ndump goal\n");
    EXPECT_EQ(out,
              "\"goal\":null\n"
              "\"goal\":{\"id\":1,\"text\":\"Clear a cloud\",\"done\":false}\n"
              "\"resources\":{\"1\":15},"
              "\"goal\":{\"id\":1,\"text\":\"Clear a cloud\",\"done\":true}\n"
              "\"goal\":{\"id\":2,\"text\":\"Two more\",\"done\":false}\n"
              "\"ui\":[\"GoalLine\",\"GuideTalk(Clone)\"],"
              "\"goal\":{\"id\":2,\"text\":\"Two more\",\"done\":false}\n"
              "\"goal\":{\"id\":2,\"text\":\"Two more\",\"done\":true}\n"
              "\"goal\":{\"id\":3,\"text\":\"Wash\",\"done\":false}\n"
              "\"goal\":{\"id\":3,\"text\":\"Wash\",\"done\":true}\n");
}

// The checker reads the goal table: an unknown kind, and references that name nothing.
TEST_F(GoalRunnerTest, TheCheckerReportsTheGoalTablesFaults) {
    Table("GuideConfig/引导目标表_GoalCfg", "Index,TalkId,Kind,Count,Text,Reward,DoneEvents",
          "int,int,string,int,string,string,string", "1,1,cloud,1,A,,\n2,9,sing,1,B,7:5,110099\n");
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"check", "--package", world.pkg.Root().string()}, out, err), 1);
    const std::string file = "CsvConfig/GuideConfig/引导目标表_GoalCfg.csv:6: ";
    for (const std::string& want :
         {file + "error: 引导目标表_GoalCfg 目标2的类型未知:sing", file + "error: TalkId: talk 9",
          file + "error: Reward: resource type 7", file + "error: DoneEvents: grid event 110099"})
        EXPECT_NE(out.str().find(want), std::string::npos) << want << "\n" << out.str();
}

}  // namespace
