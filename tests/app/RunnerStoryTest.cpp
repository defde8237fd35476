/*
 * Drives dialogues, timelines, carried items and sounds through the script runner and compares its
 * output with the exact lines expected. SetUp writes the tables and templates, a test may replace
 * a table, and Run then starts the program, so whatever a test writes must come before Run. Tables
 * are tied together by event ids: a dialogue, timeline or effect row names further events, which
 * have rows of their own. Expected frames build on the one frame that Run puts before the script,
 * at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/GuideTalkPackage.h"
#include "support/HexWorld.h"

namespace {

// UIRoot and PanelRoot come from the scene in SetUp, the rest from the guide talk templates.
// Renaming an object on this path in either place leaves the clicks without their target.
constexpr const char* kText = "UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox";

// A package of its own: one cell, a UI root, an audio source, a guide dialogue of two
// speakers, a timeline with a marker, an effect that carries an item, music and sounds.
class RunnerStoryTest : public testing::Test {
protected:
    void SetUp() override {
        // Two rows, for cells (0, 0) and (1, 0); the scripts here raise their events on the first.
        world.Map("0,0,1,0,0,,\n1,0,1,0,0,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        world.Areas("1,0:0\n");
        // Event 10001 puts item 1 on the cell it runs on. The talk test reaches it as an end
        // event; the animation test runs it first, to have something to carry.
        world.GridEvents("10001,1,1,4:1\n");
        world.Items("1,GridItem/Chest,\n");
        world.Template("GridItem/Chest", R"({"name": "Chest"})");
        // Start event 120001 starts the looping music, which is why sound dumps list Sound/Bgm
        // although no script asks for it.
        world.Playable(R"("StartEvents": [120001])", "[]",
                       R"({"name": "UIRoot", "components": [{"kind": "Canvas"}],
                           "children": [{"name": "PanelRoot"}]},
                          {"name": "Audio", "components": [{"kind": "AudioSource"}]})");
        const std::string wav = testing_support::MinimalWav();
        world.pkg.Write("Sound/Bgm.wav", wav);
        world.pkg.Write("Sound/Click.wav", wav);
        // In the dumps the type 0 row shows up as music and the type 1 row under effects. ResPath
        // leaves out the .wav ending of the files written above.
        Table("MapConfig/音效事件表_SoundEventCfg", "EventId,SoundType,ResPath,Loop",
              "int,int,string,bool", "120001,0,Sound/Bgm,1\n120002,1,Sound/Click,0\n");
        Table("GuideConfig/聊天事件表_TalkEventConfig", "EventId,TalkId,EndEvents",
              "int,int,string", "110001,2,120002|10001\n");
        // Step 1 has no text and passes without a click. Step 2 leaves the tag path empty, yet the
        // dump still shows the tag set by step 1. Step 3 belongs to another speaker without a tag,
        // so the dump shows null.
        Table("GuideConfig/聊天表_TalkConfig",
              "TalkId,StepIndex,ActorId,LayerIndex,ResPath,NameTagResPath,Move,TalkContent,"
              "AudioPath",
              "int,int,int,int,string,string,string,string,string",
              "2,1,1,0,UI/Guide,UI/GuideTag,-300|0|0|0,,\n"
              "2,2,1,0,,,,你好吗,Sound/Click\n"
              "2,3,2,0,UI/Player,,,AB,\n");
        testing_support::WriteGuideTalkTemplates(world.pkg);
        // The rows share one template so that the tests differ only in their events; 60004 names a
        // template that is not written here.
        Table("MapConfig/Timeline资源表_TimelineResCfg", "Index,ResPath,GridPos,NeedDestroy",
              "int,string,string,bool",
              "60001,Timeline/TL,0:0,1\n60002,Timeline/TL,0:0,0\n60003,Timeline/TL,0:0,1\n"
              "60004,Timeline/Missing,0:0,1\n");
        // StartFrame counts the timeline's own frames. For 60001, frame 6 plays a sound, frame 12
        // both pauses (1:0) and plays a sound followed by a malformed part, and frame 600 lies far
        // past the end.
        Table("MapConfig/Timeline事件表_TimelineEventCfg",
              "Index,EventId,StartFrame,EventParams,PosIndex", "int,int,int,string,int",
              "60001,1,6,2:120002,-1\n60001,2,12,1:0,-1\n60001,3,12,2:120002|bad,0\n"
              "60001,4,600,2:120002,5\n60002,1,0,2:120002,-1\n60003,1,999,2:60002,-1\n");
        // 0.5 s is 30 frames, so events at frame 600 or 999 are still pending when the timeline
        // ends.
        world.Template("Timeline/TL", R"({"name": "TL",
            "components": [{"kind": "Director", "fields": {"duration": 0.5}}],
            "children": [{"name": "EventPosRoot", "children": [{"name": "pos0"}]}]})");
        // Times are in milliseconds: the effect lives 500, and its sounds come at 250 and 0,
        // listed with the later one first.
        Table("MapConfig/动画事件表_AnimeEventCfg",
              "Index,ResPath,DestroyTime,EventParams,EffectGridItem", "int,string,int,string,bool",
              "20001,Effect/Fx,500,250:120002|0:120002,1\n20002,Effect/NoRoot,100,,1\n");
        // The item is carried by the Root child; the second template lacks it to reach the error
        // path.
        world.Template("Effect/Fx", R"({"name": "Fx", "children": [{"name": "Root"}]})");
        world.Template("Effect/NoRoot", R"({"name": "NoRoot"})");
    }

    // A table file has four lines before its rows: a note, the names twice, and the types. Names,
    // types and row cells must agree in number and order.
    void Table(const std::string& path, const std::string& names, const std::string& types,
               const std::string& rows) {
        world.pkg.Write("CsvConfig/" + path + ".csv",
                        "note\n" + names + "\n" + names + "\n" + types + "\n" + rows);
    }

    // The lines after start-up, without the log lines of grid events.
    std::string Run(const std::string& script) {
        // Dropping frames 0 and 1 keeps start-up output out of the expected text. The comma after
        // the 1 matters: without it, frames 10 to 19 would vanish too.
        const auto run = world.RunScript("frames 1\n" + script);
        EXPECT_EQ(run.status, 0) << run.err;
        return world.EachLine(run.out, [](const std::string& line) {
            return line.find("\"frame\":0") == std::string::npos &&
                           line.find("\"frame\":1,") == std::string::npos &&
                           line.find("位置:") == std::string::npos
                       ? line + "\n"
                       : "";
        });
    }

    testing_support::HexWorld world;
};

TEST_F(RunnerStoryTest, TalkEventPlaysTheDialogueByClicksAndRunsItsEndEvents) {
    // A click takes one frame of its own: 1 + 15 gives frame 16, then 1 + 18 gives 35 and again
    // 54. The third click lands on 55, and 1 + 12 more frames give 68.
    const std::string out = Run(std::string("event 0 0 110001\n") +
                                "wait 0.25\n"  // the curtain (0.1 s), then 1 of 3 characters
                                "dump talk sound\n"
                                "click " +
                                kText +
                                "\n"  // during the reveal: nothing
                                "wait 0.3\n"
                                "dump talk\n"
                                "click " +
                                kText +
                                "\n"
                                "wait 0.3\n"
                                "dump talk\n"
                                "click " +
                                kText +
                                "\n"
                                "frames 1\n"
                                "wait 0.2\n"
                                "dump talk sound items\n");
    // The click during the reveal leaves step 2 in place. After the last one the end events show:
    // item 1 on the cell and a click sound.
    EXPECT_EQ(
        out,
        "{\"dump\":{\"frame\":16,\"time\":0.267,\"talk\":{\"talkId\":2,\"step\":2,"
        "\"text\":\"你\",\"complete\":false,\"speaker\":1,\"nameTag\":\"UI/GuideTag\"},"
        "\"sound\":{\"music\":\"Sound/Bgm\",\"loop\":true,\"effects\":[\"Sound/Click\"]}}}\n"
        "{\"dump\":{\"frame\":35,\"time\":0.583,\"talk\":{\"talkId\":2,\"step\":2,"
        "\"text\":\"你好吗\",\"complete\":true,\"speaker\":1,\"nameTag\":\"UI/GuideTag\"}}}\n"
        "{\"dump\":{\"frame\":54,\"time\":0.9,\"talk\":{\"talkId\":2,\"step\":3,"
        "\"text\":\"AB\",\"complete\":true,\"speaker\":2,\"nameTag\":null}}}\n"
        "{\"log\":{\"frame\":55,\"level\":\"info\",\"text\":\"播放完毕\"}}\n"
        "{\"stat\":{\"frame\":55,\"event\":\"CONVERSATION_END_2\",\"param\":null}}\n"
        "{\"dump\":{\"frame\":68,\"time\":1.133,"
        "\"items\":[{\"id\":1,\"pos\":[0,0],\"picking\":false}],\"talk\":null,"
        "\"sound\":{\"music\":\"Sound/Bgm\",\"loop\":true,\"effects\":[\"Sound/Click\"]}}}\n");
}

TEST_F(RunnerStoryTest, TimelineFiresItsEventsAtTheirFramesAndPausesUntilResumed) {
    const std::string out =
        Run("event 0 0 60001\n"
            "frames 13\n"
            "dump timeline sound\n"
            "wait 1\n"
            "dump timeline\n"
            "event 0 0 60000\n"
            "wait 1\n"
            "dump timeline sound\n");
    EXPECT_EQ(out,
              // Paused at frame 12, the event of the same frame still fires, one frame
              // later; the event of frame 600 fires when the timeline ends.
              R"({"log":{"frame":8,"level":"info","text":"timeline的事件类型:2 参数:120002"}}
{"log":{"frame":14,"level":"info","text":"timeline的事件类型:1 参数:0"}}
{"dump":{"frame":14,"time":0.233,"sound":{"music":"Sound/Bgm","loop":true,"effects":["Sound/Click"]},"timeline":{"id":60001,"time":0.2,"paused":true,"nextEvent":2}}}
{"log":{"frame":15,"level":"info","text":"timeline的事件类型:2 参数:120002"}}
{"log":{"frame":15,"level":"error","text":"Timeline事件表的EventParams配置有问题  index:2:120002|bad eventId为:3"}}
{"dump":{"frame":74,"time":1.233,"timeline":{"id":60001,"time":0.2,"paused":true,"nextEvent":3}}}
{"log":{"frame":93,"level":"info","text":"timeline的事件类型:2 参数:120002"}}
{"dump":{"frame":134,"time":2.233,"sound":{"music":"Sound/Bgm","loop":true,"effects":["Sound/Click","Sound/Click"]},"timeline":null}}
)");
}

TEST_F(RunnerStoryTest, AnimationEventCarriesTheItemAndBringsItBack) {
    const std::string out =
        Run("event 0 0 10001\n"
            "event 0 0 20001\n"
            "dump effects\n"
            "wait 0.3\n"
            "dump effects sound\n"
            "wait 0.3\n"
            "dump effects items\n"
            "event 0 0 20002\n"
            "dump effects\n");
    EXPECT_EQ(
        out,
        R"({"dump":{"frame":19,"time":0.317,"effects":[{"uid":1,"path":"Effect/Fx","pos":[0,0],"carrying":{"kind":"item","pos":[0,0]}}],"sound":{"music":"Sound/Bgm","loop":true,"effects":["Sound/Click","Sound/Click"]}}}
{"dump":{"frame":37,"time":0.617,"items":[{"id":1,"pos":[0,0],"picking":false}],"effects":[]}}
{"log":{"frame":37,"level":"error","text":"特效没有Root节点,无法携带格子上的物体:Effect/NoRoot"}}
{"dump":{"frame":37,"time":0.617,"effects":[{"uid":2,"path":"Effect/NoRoot","pos":[0,0],"carrying":null}]}}
)");
}

TEST_F(RunnerStoryTest, TimelineStartedAtAnEndStartsAfterTheEnd) {
    const std::string out =
        Run("event 0 0 60004\n"  // a template that does not exist: nothing plays
            "event 0 0 60003\n"
            "wait 0.6\n"  // ends at 0.5 s; its pending event starts 60002
            "dump timeline\n");
    // 60002 starts at frame 32, fires its frame 0 event one frame later and has run 5 frames,
    // 0.083 s, by frame 37. The nextEvent of -1 means none is pending.
    EXPECT_EQ(out, R"({"log":{"frame":32,"level":"info","text":"timeline的事件类型:2 参数:60002"}}
{"log":{"frame":32,"level":"info","text":"播放timeline:60002"}}
{"log":{"frame":33,"level":"info","text":"timeline的事件类型:2 参数:120002"}}
{"dump":{"frame":37,"time":0.617,"timeline":{"id":60002,"time":0.083,"paused":false,"nextEvent":-1}}}
)");
}

// 60003 ends because 60001 is asked for, and its pending event asks for 60002 meanwhile:
// 60002 starts and is replaced at once (its events fire, none is lost), then 60001 plays.
TEST_F(RunnerStoryTest, ATimelineAskedForWhileAnotherIsReplacedIsNotLost) {
    // Replaces the event table from SetUp. Frame 999 keeps each event pending until its timeline
    // is ended, so the log order shows the order of the replacements.
    Table("MapConfig/Timeline事件表_TimelineEventCfg",
          "Index,EventId,StartFrame,EventParams,PosIndex", "int,int,int,string,int",
          "60001,1,999,2:120002,-1\n60002,1,999,1:0,-1\n60003,1,999,2:60002,-1\n");
    const std::string out =
        Run("event 0 0 60003\nframes 1\nevent 0 0 60001\nframes 1\ndump timeline\n");
    // 60002 fires a pause event on its way out; "paused":false shows that it does not carry over
    // to 60001.
    EXPECT_EQ(out, R"({"log":{"frame":2,"level":"info","text":"播放timeline:60001"}}
{"log":{"frame":2,"level":"info","text":"timeline的事件类型:2 参数:60002"}}
{"log":{"frame":2,"level":"info","text":"播放timeline:60002"}}
{"log":{"frame":2,"level":"info","text":"timeline的事件类型:1 参数:0"}}
{"dump":{"frame":3,"time":0.05,"timeline":{"id":60001,"time":0.017,"paused":false,"nextEvent":0}}}
)");
}

}  // namespace
