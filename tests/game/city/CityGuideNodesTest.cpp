// The city guide's node kinds run by a story manager over a small city.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/city/SLG_ForceGuide.h"
#include "game/frame/GameMsgMgr.h"
#include "game/presentation/UIClickListener.h"
#include "game/story/StoryBaseNode.h"
#include "game/story/StoryGraph.h"
#include "game/ui/CommonBuildingUI.h"
#include "support/CityWorld.h"
#include "support/LogCapture.h"
#include "support/PointerSteps.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CommonBuildingUI;
using game::OperationType;
using testing_support::CityWorld;
using Strings = std::vector<std::string>;

// Receives the ids the tests post as well as those the nodes send, in order, so an expected list
// includes the test's own posts.
Strings g_events;
void OnGlobal(const std::string& eventId) {
    g_events.push_back(eventId);
}

// A house (id from the template), its upgrade and a merge result; a guide panel with a
// bar, a full-screen guide and a tip.
const char* kHouse = R"({"name": "%s", "layer": "StoryGameObject", "components": [
    {"kind": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [1, 1, 1]}},
    {"kind": "Animator", "fields": {"states": [{"name": "Up", "length": 1},
      {"name": "Fight", "length": 1}, {"name": "Merge", "length": 1}]}},
    {"kind": "SceneEventListener2", "fields": {"xSize": 1, "ySize": 1, "BuildingId": %d}}],
  "children": [{"name": "OperationUIRoot", "position": [0, 1, 0]}]})";

// Uses kHouse as the format string, so its only percent signs may be the two placeholders, name
// first and id second. snprintf cuts a result that doesn't fit 1024 bytes, which would leave
// broken JSON; a longer template needs a larger buffer.
std::string House(const std::string& name, int id) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, kHouse, name.c_str(), id);
    return buf;
}

// Runs small story graphs over an 8 by 8 city. A test adds buildings, starts a graph with Run,
// plays the user through Tap, Confirm or Post, and reads progress from Running, the registry and
// g_events. Nodes advance as frames are run or as events and clicks come in, so the order of these
// calls is part of each check.
class CityGuideNodesTest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // Nodes name these prefabs by path without the extension, so the files must exist before a
        // graph loads them. House and Manor differ in name and id, which tells an upgraded or
        // merged building from the old one.
        world.pkg.Write("City/House.json", House("House", 1));
        world.pkg.Write("City/Manor.json", House("Manor", 7));
        world.pkg.Write("UIPrefab/City/Guide.json", R"({"name": "Guide", "components": [
            {"kind": "CommonBuildingUI", "fields": {"BtnRoot": {"ref": "Root"},
             "BtnConfirm": {"ref": "Root/Ok"}, "BtnRefuse": {"ref": "Root/Ok"}}}],
          "children": [{"name": "Root", "components": [{"kind": "RectTransform"}], "children": [
            {"name": "Ok", "components": [{"kind": "RectTransform",
             "fields": {"sizeDelta": [40, 40]}}, {"kind": "Image"}]}]}]})");
        world.pkg.Write("UIPrefab/City/Force.json", R"({"name": "Force", "components": [
            {"kind": "SLG_ForceGuide", "fields": {"Btn": {"ref": "Btn"}}}],
          "children": [{"name": "Btn", "components": [{"kind": "Image"},
            {"kind": "UIClickListener"}]}]})");
        world.pkg.Write("UIPrefab/City/Tip.json", R"({"name": "Tip"})");
        world.Start(8, 8);
        game::GameMsgMgr::GetInstance().AddListener<game::GameEvent::Global_Event>(
            game::FGEventDelegate<game::GameEvent::Global_Event>::Of<&OnGlobal>());
    }
    // Puts a start node in front whose exit leads to n, so the first node passed in must have the
    // id n. The text is joined after a comma and may hold several nodes.
    game::StoryGameMgr* Run(const std::string& nodes) {
        story =
            world.Story(R"({"id": "start", "kind": "StartNode", "out": {"exit": ["n"]}},)" + nodes);
        return story;
    }
    Strings Running() const {
        Strings out;
        for (auto* n : story->curGraph->runningNodeList)
            out.push_back(n->id);
        return out;
    }
    static CommonBuildingUI* Widget(const std::string& name) {
        for (auto* w : engine::SceneManager::FindObjectsOfType<CommonBuildingUI>())
            if (!w->sceneObject().IsDestroying() && w->sceneObject().name() == name) return w;
        return nullptr;
    }
    // Confirms the open widget and runs the frame in which it answers.
    static void Confirm(const std::string& name) {
        CommonBuildingUI* w = Widget(name);
        ASSERT_NE(w, nullptr) << name;
        w->OnClickConfirm();
        CityWorld::Frame();
    }
    void Tap(Vec3 at) {
        const Vec2 p = testing_support::ScreenPoint(*world.cam, at);
        testing_support::PointerStep('p', p);
        testing_support::PointerStep('r', p);
    }
    static void Post(const std::string& id) {
        game::GameMsgMgr::GetInstance().DispatchEvent<game::GameEvent::Global_Event>(id);
    }
    // Looks in the registry, so null can also mean a building that exists but isn't registered,
    // such as one still being placed.
    static game::SceneEventListener2* Building(int id) {
        engine::SceneObject* o = CityWorld::Mgr().GetObjectById(id);
        return o ? o->GetComponent<game::SceneEventListener2>() : nullptr;
    }

    CityWorld world;
    game::StoryGameMgr* story = nullptr;
    testing_support::LogCapture log;
};

// Both exits lead to nodes waiting for an event that isn't posted. The graph therefore stops
// there, and Running shows whether the build succeeded or failed.
const char* kBuild = R"({"id": "n", "kind": "SLG_BuildNode", "BuildPrefab": "City/House",
    "BuildingId": 5, "BuildPos": [2.2, 3.7], "EnterEvents": ["go"], "SendEvents": ["built"],
    "out": {"BuildSuccess": ["ok"], "BuildFail": ["no"]}},
  {"id": "ok", "kind": "SLG_EventNode", "EnterEvents": ["never"]},
  {"id": "no", "kind": "SLG_EventNode", "EnterEvents": ["never"]})";

TEST_F(CityGuideNodesTest, ABuildWaitsForItsEventsThenConfirmedRegistersAndPostsItsEvents) {
    Run(kBuild);
    EXPECT_EQ(CityWorld::Mgr().GetObjectById(5), nullptr);
    EXPECT_FALSE(CityWorld::Mgr().OverlayShown());
    Post("go");
    ASSERT_NE(Widget("Build(Clone)"), nullptr);
    EXPECT_TRUE(CityWorld::Mgr().OverlayShown());
    // BuildPos (2.2, 3.7) snaps to (2.5, 3.5), which is cell (2, 3), number 2 + 8 * 3 = 26.
    EXPECT_EQ(CityWorld::Mgr().OverlayKind(2 + 8 * 3), 2);  // green under it
    Confirm("Build(Clone)");
    game::SceneEventListener2* b = Building(5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CenterPos, (Vec2{2.5f, 3.5f}));
    EXPECT_EQ(b->curOperation, OperationType::无);
    EXPECT_EQ(CityWorld::Mgr().Cell(2, 3), game::SLG_GameMgr::CellType::CantBuild);
    EXPECT_FALSE(CityWorld::Mgr().OverlayShown());
    EXPECT_EQ(Running(), Strings{"ok"});
    EXPECT_EQ(g_events, (Strings{"go", "built"}));
}

TEST_F(CityGuideNodesTest, ACancelledBuildIsRemovedAndPostsNothing) {
    Run(kBuild);
    Post("go");
    CommonBuildingUI* bar = Widget("Build(Clone)");
    ASSERT_NE(bar, nullptr);
    bar->OnClickRefuse();
    CityWorld::Frame();
    // The search covers the scene, not the registry, because a building being placed isn't
    // registered and a registry lookup would find nothing either way.
    EXPECT_TRUE(engine::SceneManager::FindObjectsOfType<game::SceneEventListener2>().empty());
    EXPECT_EQ(Running(), Strings{"no"});
    EXPECT_EQ(g_events, Strings{"go"});
    EXPECT_FALSE(CityWorld::Mgr().OverlayShown());
}

TEST_F(CityGuideNodesTest, AnUpgradeWithoutAnimationTimeCompletesInTheFirstTickAfterTheTap) {
    world.Building("Old", 3, {4.5f, 4.5f});
    Run(R"({"id": "n", "kind": "SLG_UpLevelNode", "TargetId": 3, "UpLevelAnimation": "Up",
            "TargetNewPrefab": "City/Manor", "SendEvents": ["up"]})");
    EXPECT_EQ(Building(3)->curOperation, OperationType::升级);
    Tap({4.5f, 0.5f, 4.5f});
    // The confirm takes effect (the tap callback runs) and the story's tick after it, in
    // the same frame, completes the upgrade.
    Confirm("Up(Clone)");
    EXPECT_EQ(g_events, Strings{"up"});
    EXPECT_TRUE(Running().empty());
    CityWorld::Frame();  // the new building has started
    // The node gives no new id, so the building keeps the 7 of its prefab and id 3 is gone from
    // the registry. The old building's cell is taken again, now by the new one.
    ASSERT_NE(Building(7), nullptr);
    EXPECT_EQ(Building(7)->CenterPos, (Vec2{4.5f, 4.5f}));
    EXPECT_EQ(Building(3), nullptr);
    EXPECT_EQ(CityWorld::Mgr().Cell(4, 4), game::SLG_GameMgr::CellType::CantBuild);
}

TEST_F(CityGuideNodesTest, AMergeDropBesideTheTargetGoesBackAndOneOnItMerges) {
    world.Building("A", 1, {1.5f, 1.5f});
    world.Building("B", 2, {4.5f, 1.5f});
    Run(R"({"id": "n", "kind": "SLG_CombineNode", "TargetId1": 1, "TargetId2": 2,
            "CombineAnimation": "Merge", "AnimationDuration": 0.05,
            "CombineNewPrefab": "City/Manor", "NewBuildId": 9})");
    EXPECT_EQ(Building(1)->curOperation, OperationType::合成);
    const auto at = [this](Vec3 w) { return testing_support::ScreenPoint(*world.cam, w); };
    testing_support::PointerStep('p', at({1.5f, 0.5f, 1.5f}));
    // (2.5, 2.5) misses the target at (4.5, 1.5), so the building goes home and the node keeps
    // running, ready for another try.
    testing_support::PointerStep('d', at({2.5f, 0.5f, 2.5f}));
    testing_support::PointerStep('r', at({2.5f, 0.5f, 2.5f}));
    EXPECT_EQ(Building(1)->CenterPos, (Vec2{1.5f, 1.5f}));  // missed: back where it was
    EXPECT_EQ(Running(), Strings{"n"});
    testing_support::PointerStep('p', at({1.5f, 0.5f, 1.5f}));
    testing_support::PointerStep('d', at({4.5f, 0.5f, 1.5f}));
    testing_support::PointerStep('r', at({4.5f, 0.5f, 1.5f}));
    EXPECT_EQ(Building(1), nullptr);
    EXPECT_EQ(Building(2)->animator->currentState(), "Merge");
    // The dragged building's own cell is free; the target's stays taken.
    EXPECT_EQ(CityWorld::Mgr().Cell(1, 1), game::SLG_GameMgr::CellType::CanBuild);
    EXPECT_EQ(CityWorld::Mgr().Cell(4, 1), game::SLG_GameMgr::CellType::CantBuild);
    // Enough frames for the 0.05 s animation and for the new building to start afterwards and be
    // found by its id.
    for (int i = 0; i < 6; ++i)
        CityWorld::Frame();
    EXPECT_TRUE(Running().empty());
    ASSERT_NE(Building(9), nullptr);
    // NewBuildId 9 replaces the prefab's 7, and the result stands where the target stood.
    EXPECT_EQ(Building(9)->CenterPos, (Vec2{4.5f, 1.5f}));
    EXPECT_EQ(Building(2), nullptr);
    // Rows run from y = 7 down to 0, so the taken cell (4, 1) shows as the fifth digit of the
    // second group from the end.
    EXPECT_EQ(CityWorld::Rows(),
              "11111111/11111111/11111111/11111111/11111111/11111111/"
              "11110111/11111111");
}

TEST_F(CityGuideNodesTest, ABattlePlaysItsStateAndFinishesAfterItsDuration) {
    world.Building("Fort", 4, {2.5f, 2.5f});
    Run(R"({"id": "n", "kind": "SLG_BattleNode", "TargetId": 4, "BattleAnimation": "Fight",
            "AnimationDuration": 0.1})");
    EXPECT_EQ(Building(4)->curOperation, OperationType::战斗);
    Tap({2.5f, 0.5f, 2.5f});
    Confirm("Battle(Clone)");
    // The operation is cleared at the confirm, before the animation ends, so another tap in the
    // meantime opens no second widget.
    EXPECT_EQ(Building(4)->curOperation, OperationType::无);
    EXPECT_EQ(Building(4)->animator->currentState(), "Fight");
    EXPECT_EQ(Running(), Strings{"n"});
    for (int i = 0; i < 7; ++i)
        CityWorld::Frame();
    EXPECT_TRUE(Running().empty());
}

TEST_F(CityGuideNodesTest, ANodeWhoseBuildingIsMissingWaitsAndSaysSoOnce) {
    Run(R"({"id": "n", "name": "Upgrade the hall", "kind": "SLG_UpLevelNode", "TargetId": 6,
            "TargetNewPrefab": "City/Manor"})");
    CityWorld::Frame();
    CityWorld::Frame();
    Strings missing;
    // Keeps the messages about missing buildings and leaves out other errors. Several frames have
    // run by now, so a single entry shows that the node doesn't repeat itself; the message uses
    // the node's name, not its id.
    for (const auto& e : log.Errors())
        if (e.find("找不到建筑") != std::string::npos) missing.push_back(e);
    EXPECT_EQ(missing, Strings{"城市引导节点 Upgrade the hall 找不到建筑 id:6"});
    EXPECT_EQ(Running(), Strings{"n"});
    world.Building("Hall", 6, {1.5f, 1.5f});  // registered later: the node goes on
    CityWorld::Frame();
    EXPECT_EQ(Building(6)->curOperation, OperationType::升级);
}

TEST_F(CityGuideNodesTest, AMergeWithOneOfItsBuildingsMissingChangesNothing) {
    world.Building("A", 1, {1.5f, 1.5f});
    Run(R"({"id": "n", "name": "Merge", "kind": "SLG_CombineNode", "TargetId1": 1,
            "TargetId2": 8, "CombineNewPrefab": "City/Manor"})");
    // Id 1 exists, yet the node sets neither its operation nor its callback until both buildings
    // are found; otherwise the building could be dragged with nothing to merge into.
    CityWorld::Frame();
    CityWorld::Frame();
    EXPECT_EQ(Building(1)->curOperation, OperationType::无);  // not draggable yet
    EXPECT_FALSE(Building(1)->PointerUpCallBack);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors().back(), "城市引导节点 Merge 找不到建筑 id:8");
}

TEST_F(CityGuideNodesTest, PanelsOverBuildingsFinishByTheirButtonsOrTheirTime) {
    world.Building("Hall", 6, {1.5f, 1.5f});
    // A chain through four kinds of panel: n ends by its confirm, weak by either button, tip by
    // its time, force by its own button. Just the last node sends an event, so a single forced at
    // the end means that the whole chain ran.
    Run(R"({"id": "n", "kind": "SLG_GuideNode", "TargetId": 6, "GuidePrefab": "UIPrefab/City/Guide",
            "out": {"exit": ["weak"]}},
           {"id": "weak", "kind": "SLG_WeakGuideNode", "TargetId": 6,
            "GuidePrefab": "UIPrefab/City/Guide", "out": {"exit": ["tip"]}},
           {"id": "tip", "kind": "SLG_LoadUINode", "TargetId": 6, "UIPrefab": "UIPrefab/City/Tip",
            "Duration": 2, "out": {"exit": ["force"]}},
           {"id": "force", "kind": "SLG_ForceGuideNode", "GuidePrefab": "UIPrefab/City/Force",
            "SendEvents": ["forced"]})");
    const engine::SceneObject* anchor = Building(6)->OperationUIRoot.Get();
    ASSERT_NE(Widget("Guide(Clone)"), nullptr);
    EXPECT_EQ(Widget("Guide(Clone)")->targetTrans.Get(), anchor);
    // The next panel comes from the same prefab and has the same name, so Running, not the widget
    // lookup, shows that the first one was replaced.
    Confirm("Guide(Clone)");
    EXPECT_EQ(Running(), Strings{"weak"});
    EXPECT_EQ(Widget("Guide(Clone)")->targetTrans.Get(), anchor);
    Widget("Guide(Clone)")->OnClickRefuse();  // either button finishes it
    EXPECT_EQ(Running(), Strings{"tip"});
    ASSERT_NE(engine::SceneManager::Find("ui_root/Tip(Clone)"), nullptr);
    // Three steps of 0.5 s make 1.5 s, short of the 2 s Duration. Halves add up exactly in
    // floating point, so the fourth step lands on 2 with no rounding error.
    for (int i = 0; i < 3; ++i)
        engine::FrameLoop::RunFrame(0.5f);
    EXPECT_NE(engine::SceneManager::Find("ui_root/Tip(Clone)"), nullptr);
    engine::FrameLoop::RunFrame(0.5f);  // the ticks reach 2 s: gone in this one
    EXPECT_EQ(engine::SceneManager::Find("ui_root/Tip(Clone)"), nullptr);
    EXPECT_EQ(Running(), Strings{"force"});
    CityWorld::Frame();  // the force guide starts and takes its button
    engine::SceneObject* btn = engine::SceneManager::Find("ui_root/Force(Clone)/Btn");
    ASSERT_NE(btn, nullptr);
    btn->GetComponent<game::UIClickListener>()->successCb();
    CityWorld::Frame();
    EXPECT_EQ(engine::SceneManager::Find("ui_root/Force(Clone)"), nullptr);
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(g_events, Strings{"forced"});
}

TEST_F(CityGuideNodesTest, AGuideWithoutItsBuildingShowsUnanchoredAndRelaysPassEvents) {
    // Id 6 isn't in the city. Unlike the upgrade and merge nodes, which wait for their buildings,
    // the guide opens at once with no target.
    Run(R"({"id": "n", "kind": "SLG_GuideNode", "TargetId": 6, "ObjectName": "Nobody",
            "GuidePrefab": "UIPrefab/City/Guide", "out": {"exit": ["relay"]}},
           {"id": "relay", "kind": "SLG_EventNode", "EnterEvents": ["a", "a"],
            "SendEvents": ["b"]})");
    ASSERT_NE(Widget("Guide(Clone)"), nullptr);
    EXPECT_EQ(Widget("Guide(Clone)")->targetTrans.Get(), nullptr);
    Confirm("Guide(Clone)");
    Post("a");
    // One a used up one of the two entries in EnterEvents; repeats are counted, so the node is
    // still waiting.
    EXPECT_EQ(Running(), Strings{"relay"});
    Post("a");  // the same id twice: the second releases it
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(g_events, (Strings{"a", "a", "b"}));
}

}  // namespace
