/*
 * Checks story nodes that wait for events or for a clock, and two scene components that work
 * beside them. The graph tests load JSON, start it, drive it with GameMsgMgr events and
 * UpdateNode, and read the outcome from the ids in runningNodeList. A WaitNode ends most of those
 * graphs and stays running, so its id shows that the node before it has finished. The scene tests
 * build their objects by hand instead, and the text reveal is driven by whole frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/graph/GraphLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryComponents.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/StoryGraph.h"
#include "game/story/SwitchGameMgr.h"
#include "game/story/TimelineNode.h"
#include "game/story/UITalk.h"
#include "support/LogCapture.h"

namespace {

using game::GameEvent;
using game::GameMsgMgr;
using Strings = std::vector<std::string>;

// Gives the bus a listener of its own, so that an event sent before any node is entered still has
// a receiver.
void Ignore(const std::string&) {}

class StoryNodesTest : public testing::Test {
protected:
    void SetUp() override { game::RegisterStoryComponents(); }
    void TearDown() override { engine::EngineContext::Reset(); }

    // Replaces the previous graph, which ends the life of its nodes; loader problems fail the
    // test.
    game::StoryGraph& Load(const std::string& nodes) {
        graph.reset(static_cast<game::StoryGraph*>(
            engine::GraphLoader::Load(
                R"({"kind": "StoryGraph", "nodes": [)" + nodes + "]}", "Graph/T",
                [](const engine::GraphProblem& p) { ADD_FAILURE() << p.message; })
                .release()));
        return *graph;
    }
    Strings Running() const {
        Strings ids;
        for (auto* n : graph->runningNodeList)
            ids.push_back(n->id);
        return ids;
    }
    // The dispatch is synchronous: the tests look at the running list straight after it, with no
    // frame in between.
    static void Send(const std::string& id) {
        GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Global_Event>(id);
    }

    testing_support::LogCapture log;
    std::unique_ptr<game::StoryGraph> graph;
};

TEST_F(StoryNodesTest, EnterEventsCountFromTheEntryAndEachIdAsOftenAsListed) {
    game::StoryGraph& g = Load(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["a"]}},
        {"id": "a", "kind": "LoadResNode", "EnterEvents": ["x", "x", "y"], "out": {"exit": ["b"]}},
        {"id": "b", "kind": "WaitNode"})");
    GameMsgMgr::GetInstance().AddListener<GameEvent::Global_Event>(
        game::FGEventDelegate<GameEvent::Global_Event>::Of<&Ignore>());
    Send("x");  // before the entry: does not count
    g.StartPlay();
    // The node needs two "x" and one "y". These three give it one of each, and "z" is not on its
    // list, so one "x" is still owed.
    for (const char* id : {"x", "y", "z"})
        Send(id);
    EXPECT_EQ(Running(), Strings{"a"});
    Send("x");
    EXPECT_EQ(Running(), Strings{"b"});
}

TEST_F(StoryNodesTest, SendEventsReleaseASuccessorInsideTheFinish) {
    game::StoryGraph& g = Load(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["a"]}},
        {"id": "a", "kind": "LoadResNode", "SendEvents": ["go"], "out": {"exit": ["b"]}},
        {"id": "b", "kind": "LoadResNode", "EnterEvents": ["go"], "out": {"exit": ["c"]}},
        {"id": "c", "kind": "WaitNode"})");
    g.StartPlay();
    // Node "a" waits for nothing and finishes within StartPlay. As events sent before an entry do
    // not count, "b" must already have been entered and listening when "go" was sent, or it would
    // still stand here.
    EXPECT_EQ(Running(), Strings{"c"});
}

TEST_F(StoryNodesTest, TwoTalksListeningAtOnceBothEndOnOneTap) {
    // The first to finish leaves the bus during the dispatch; the other still hears it.
    game::StoryGraph& g = Load(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["a", "b"]}},
        {"id": "a", "kind": "TalkNode", "out": {"exit": ["wa"]}},
        {"id": "b", "kind": "TalkNode", "out": {"exit": ["wb"]}},
        {"id": "wa", "kind": "WaitNode"}, {"id": "wb", "kind": "WaitNode"})");
    g.StartPlay();
    EXPECT_EQ(Running(), (Strings{"a", "b"}));
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Talk_End>(0);
    // One dispatch moved both on. Had the removal of the first listener made the bus skip the
    // second, "b" would still be running.
    EXPECT_EQ(Running(), (Strings{"wa", "wb"}));
    EXPECT_EQ(GameMsgMgr::GetInstance().ListenerCount(GameEvent::Talk_End), 0);
}

TEST_F(StoryNodesTest, ATimelinePausedForTwoIdsGoesOnAtTheSecondAndItsClockStandsMeanwhile) {
    // ContinueList is picked by the index sent with Timeline_Stop: entry 0 needs no particular id,
    // entry 1 needs both "a" and "b". The empty TimelineInfo object matters too, as the next lines
    // write a duration into it.
    game::StoryGraph& g = Load(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["t"]}},
        {"id": "t", "kind": "TimelineNode", "TimelineInfo": {},
         "ContinueList": [{"ContinueNeedsEvents": []}, {"ContinueNeedsEvents": ["a", "b"]}],
         "out": {"exit": ["w"]}},
        {"id": "w", "kind": "WaitNode"})");
    auto* t = static_cast<game::TimelineNode*>(g.FindNode("t"));
    t->TimelineInfo->Duration = 1;
    g.StartPlay();
    g.UpdateNode(0.4f);
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Timeline_Stop>(std::string("1"));
    EXPECT_FALSE(t->isPlaying);
    Send("a");
    EXPECT_FALSE(t->isPlaying);
    g.UpdateNode(5);  // paused: no time counts
    EXPECT_EQ(Running(), Strings{"t"});
    Send("b");
    EXPECT_TRUE(t->isPlaying);
    g.UpdateNode(0.5f);
    EXPECT_EQ(Running(), Strings{"t"});
    // 0.4 and 0.5 of a duration of 1 make 90 percent; the 5 passed in while paused left no mark.
    EXPECT_EQ(t->TimelineInfo->progress, 90);
    // An empty continue set waits for the next event of any id.
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Timeline_Stop>(std::string(" 0"));
    EXPECT_FALSE(t->isPlaying);
    Send("anything");
    EXPECT_TRUE(t->isPlaying);
    // 0.9 and 0.2 pass the duration of 1, so the node finishes and "w" is entered.
    g.UpdateNode(0.2f);
    EXPECT_EQ(Running(), Strings{"w"});
}

TEST_F(StoryNodesTest, ANodeMissingWhatItDrivesLogsItAndWaits) {
    struct Case {
        const char* name;
        const char* node;
        const char* sceneObject;  // made before the start, or null
        const char* error;
    };
    const Case cases[] = {
        {"no GameStarter in the scene", R"({"id": "n", "kind": "HexGameNode", "name": "Map"})",
         nullptr, "HexGameNode Map: no HexGameStarter on \"GameStarter\""},
        {"a GameStarter without its starter",
         R"({"id": "n", "kind": "HexGameNode", "name": "Map"})", "GameStarter",
         "HexGameNode Map: no HexGameStarter on \"GameStarter\""},
        // It never ends by its clock, as the rules say.
        {"a timeline without TimelineInfo", R"({"id": "n", "kind": "TimelineNode", "name": "TL"})",
         nullptr, "TimelineNode TL: no TimelineInfo; it plays nothing"},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the GameStarter object made for one from being found by
        // the next.
        engine::SceneManager::NewScene("T");
        // The object is created bare, without the component the node looks for, and must give the
        // same error as no object at all.
        if (c.sceneObject) engine::SceneObject::Create(c.sceneObject);
        log.messages.clear();
        // The first piece is made a std::string because two character pointers cannot be added.
        game::StoryGraph& g = Load(
            std::string(R"({"id": "s", "kind": "StartNode", "out": {"exit": ["n"]}},)") + c.node);
        g.StartPlay();
        // A long step that must neither end the node nor log the error a second time, as the exact
        // comparison below requires.
        g.UpdateNode(100);
        EXPECT_EQ(log.Errors(), Strings{c.error}) << c.name;
        EXPECT_EQ(Running(), Strings{"n"}) << c.name;
    }
}

TEST_F(StoryNodesTest, CreateGlobalManagerMakesTheSwitcherOnlyWhenThereIsNone) {
    engine::SceneManager::NewScene("T");
    auto* story = engine::SceneObject::Create("Story")->AddComponent<game::StoryGameMgr>();
    story->CreateGlobalManager();
    engine::SceneObject* made = engine::SceneManager::Find("GlobalManager");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(game::SwitchGameMgr::instance, made->GetComponent<game::SwitchGameMgr>());
    story->CreateGlobalManager();
    // The two roots are Story and GlobalManager; the second call added no third.
    EXPECT_EQ(engine::SceneManager::ActiveScene().roots().size(), 2u);
    // A switcher wired into the scene is kept.
    engine::SceneManager::NewScene("U");
    auto* wired = engine::SceneObject::Create("Wired")->AddComponent<game::SwitchGameMgr>();
    story = engine::SceneObject::Create("Story")->AddComponent<game::StoryGameMgr>();
    // The wired switcher is already there when this runs, so no GlobalManager object may appear.
    story->CreateGlobalManager();
    EXPECT_EQ(game::SwitchGameMgr::instance, wired);
    EXPECT_EQ(engine::SceneManager::Find("GlobalManager"), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StoryNodesTest, UITalkShowsItsShareOfTheText) {
    engine::SceneManager::NewScene("T");
    auto* panel = engine::SceneObject::Create("Panel");
    // The label is not handed to UITalk by the test; the component gets it from the panel's own
    // child.
    auto* label = engine::SceneObject::Create("Context", panel)->AddComponent<engine::Text>();
    label->text = "一二三四";
    auto* talk = panel->AddComponent<game::UITalk>();
    struct Step {
        float percent;
        const char* shown;
    };
    // Four characters, counted as characters and not bytes: 0.74 of 4 is 2.96, cut to 2. The order
    // of the rows matters, since a percent above 1 leaves the label as the row before left it: 1.6
    // still shows the whole text, 3 still shows one character. The first row empties the label and
    // later ones fill it again, so the full text is held apart from it.
    const Step steps[] = {{0, ""},         {0.5f, "一二"},     {0.74f, "一二"},
                          {1, "一二三四"}, {1.6f, "一二三四"}, {0.25f, "一"},
                          {3, "一"}};
    for (const Step& s : steps) {
        talk->DisplayPercent = s.percent;
        engine::FrameLoop::RunFrame(0.016f);
        EXPECT_EQ(label->text, s.shown) << s.percent;
    }
    // Without a label: the error, and nothing is revealed.
    auto* bare = engine::SceneObject::Create("Bare")->AddComponent<game::UITalk>();
    engine::FrameLoop::RunFrame(0.016f);
    EXPECT_TRUE(bare->ContextStr.empty());
    EXPECT_EQ(log.Errors().back(), "prefab:Bare 上的UITalkEventListener的ContextText未赋值");
}

}  // namespace
