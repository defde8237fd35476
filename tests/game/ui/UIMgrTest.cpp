/*
 * Drives the game's UI through a small hex game made of CSV tables and panel templates: resource
 * counts, cost cards, button looks, panels opened by events, and clicks that pass through. Input
 * goes in as grid events, taps or direct calls. Results are read from UIMgr's dictionary of opened
 * panels, from the children of PanelRoot, from colours and from captured logs. Tables, templates
 * and screen size are set before the world starts, and PanelRoot is made during the start. The
 * last test only formats numbers and needs no world.
 */
#include "game/ui/UIMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/UIBuildCost.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/GameEvent.h"
#include "game/frame/GameMsgMgr.h"
#include "game/presentation/UIClickListener.h"
#include "game/resources/ResourceMgr.h"
#include "game/resources/SLG_ResItem.h"
#include "game/ui/UIBtnEvent.h"
#include "game/ui/UIButtonLook.h"
#include "game/ui/UIComponent.h"
#include "game/ui/UIPanelLoading.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::Int2;
using engine::SceneObject;
using game::GridEventMgr;
using game::ResourceMgr;
using game::UIMgr;
using testing::ElementsAre;
using testing_support::HexWorld;
using testing_support::LogCapture;

// A hex game with three resources, panels, two event panels and a UI root 1000 x 500.
class UITest : public testing::Test {
protected:
    void SetUp() override {
        world.Map("0,0,1,0,0,,\n1,0,1,0,0,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        // The game starts with 20 of resource 1 and 5 of resource 2. The building below costs 50
        // and 5, so at first the player lacks only the former.
        Table("BuildConfig/游戏资源表_GameResCfg",
              "Index,ResName,InitialNum\na,b,c\nint,string,int\n", "1,金币,20\n2,木材,5\n");
        Table("BuildConfig/建筑建造信息表_BuildCostCfg",
              "Index,Level,RelyBuildings,BuildCostRes,RemoveGainRes,ResPath,Scale\n"
              "a,b,c,d,e,f,g\nint,int,string,string,string,string,int\n",
              "101,1,,1:50:30|2:5:5,,,10000\n");
        Table("BuildConfig/建筑基础属性表_BuildBaseCfg",
              "Index,Name,UpLevelType,MaxLevel,CanBattle,CanDestory,ProductRes,MaxNumByLevel,"
              "GridCount,ResIcon,DamagedEvents\na,b,c,d,e,f,g,h,i,j,k\n"
              "int,string,int,int,bool,bool,bool,string,int,string,string\n",
              "101,农田,0,3,0,1,1,1:3,1,,\n");
        // EventType 0 opens the panel, 1 closes it and 2 does nothing. UI/Missing has no template,
        // which gives the failing case.
        Table("MapConfig/界面事件表_PanelEventCfg",
              "Index,ResPath,EventType\na,b,c\nint,string,int\n",
              "90001,UI/Main,0\n90002,UI/Main,1\n90003,UI/Main,2\n90004,UI/Missing,0\n");
        // In 30001 button 0 runs 90001 and then 90003, at the cell the event came from. 30002
        // ignores the cell and has no events for refusing.
        Table("MapConfig/UI事件表_UIEventCfg",
              "Index,ResPath,BtnEvents,FailEvents,IgnoreGridPos\na,b,c,d,e\n"
              "int,string,string,string,bool\n",
              "30001,UI/Ask,90001:90003|,90004,0\n30002,UI/Ask,90001,,1\n");
        world.Template("UI/Main", R"({"name": "Main"})");
        // Confirm button 0 and a refuse button, 100 x 100 each, left and right of centre.
        world.Template("UI/Ask", R"({"name": "Ask", "components": [
            {"kind": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
            {"kind": "UIComponent", "fields": {"BtnRoot": {"ref": "Root"},
              "allBtns": [{"ref": "Root/Yes"}], "BtnRefuses": [{"ref": "Root/No"}]}}],
          "children": [{"name": "Root", "children": [
            {"name": "Yes", "position": [-100, 0, 0], "components": [
              {"kind": "RectTransform", "fields": {"sizeDelta": [100, 100]}}, {"kind": "Image"}]},
            {"name": "No", "position": [100, 0, 0], "components": [
              {"kind": "RectTransform", "fields": {"sizeDelta": [100, 100]}}, {"kind": "Image"}]}]}]})");
        // Same size as the canvas's reference resolution, so the canvas centre is (500, 250) on
        // screen: "Yes" at -100 is tapped at x 400, "No" at 100 at x 600.
        engine::Input::SetScreenSize({1000, 500});
        world.Start([](game::HexGameStarter&) {
            auto* root = SceneObject::Create("UIRoot");
            root->AddComponent<engine::Canvas>()->referenceResolution = {1000, 500};
            SceneObject::Create("PanelRoot", root);
        });
    }
    void Table(const std::string& path, const std::string& header, const std::string& rows) {
        world.pkg.Write("CsvConfig/" + path + ".csv", "note\n" + header + rows);
    }
    // Press and release fall in separate frames, and a last frame lets the effects of the release
    // settle before the checks.
    static void Tap(engine::Vec2 p) {
        engine::PointerEvents::Press(p);
        engine::FrameLoop::RunFrame(1.0f / 60);
        engine::PointerEvents::Release(p);
        engine::FrameLoop::RunFrame(1.0f / 60);
    }
    static std::vector<std::string> Ui() {
        std::vector<std::string> out;
        SceneObject* root = UIMgr::GetInstance().PanelRoot.Get();
        for (const auto& c : root->children())
            if (!c->IsDestroying()) out.push_back(c->name());
        return out;
    }
    // Lists what UIMgr holds as open, which may differ from Ui(): an entry can outlive its object,
    // and event panels do not show up here.
    static std::vector<std::string> Panels() {
        std::vector<std::string> out;
        for (const auto& [path, panel] : UIMgr::GetInstance().OpenedPanelDic)
            out.push_back(path);
        return out;
    }

    HexWorld world;
};

TEST_F(UITest, ResourceChangesAreRefusedBelowZeroAndAnnounced) {
    std::vector<std::string> heard;
    // Writes each announcement as type, change and resulting count, so one string checks all
    // three.
    struct Listener {
        std::vector<std::string>* out;
        void On(game::ResChangedData* d) {
            out->push_back(std::to_string(d->resType) + "," + std::to_string(d->variation) + "," +
                           std::to_string(d->finalValue));
        }
    } listener{&heard};
    game::GameMsgMgr::GetInstance().AddListener<game::GameEvent::ResChanged>(
        game::FGEventDelegate<game::GameEvent::ResChanged>::Of<&Listener::On>(&listener));
    ResourceMgr& res = ResourceMgr::GetInstance();
    LogCapture log;
    // 20 - 30 would be below zero: nothing is taken and nothing announced, only an error logged.
    res.AddRes(1, -30);  // holds 20
    // 20 - 20 leaves 0, which is allowed.
    res.AddRes(1, -20);  // exactly all of it
    res.AddRes(2, 0);    // a change of nothing is still announced
    // No resource of type 9 exists, so this logs an error and creates no entry.
    res.AddRes(9, 5);
    EXPECT_EQ(res.GetResCount(1), 0);
    EXPECT_EQ(res.GetResCount(9), 0);
    EXPECT_EQ(res.GetResName(1), "金币");
    EXPECT_EQ(res.GetResName(9), "");
    EXPECT_THAT(heard, ElementsAre("1,-20,0", "2,0,5"));
    EXPECT_THAT(log.Errors(),
                ElementsAre("消耗资源出错  类型:1 为负数", "添加资源出错，没有类型:9对应的资源"));
    // A cost with two entries where only the second is affordable: the first is refused.
    res.CostBuildRes(101, 1);
    // The gold entry is refused with 0 held, yet the 5 wood are taken: each entry is charged on
    // its own and nothing is undone when another fails.
    EXPECT_EQ(res.GetResCount(2), 0);
    EXPECT_THAT(heard.back(), "2,-5,0");
    // The listener is a local object, so it must leave the bus before the test returns. A delegate
    // built again from the same method and object is enough to find it.
    game::GameMsgMgr::GetInstance().RemoveListener<game::GameEvent::ResChanged>(
        game::FGEventDelegate<game::GameEvent::ResChanged>::Of<&Listener::On>(&listener));
}

TEST_F(UITest, CounterFollowsItsOwnType) {
    auto* o = SceneObject::Create("Counter", UIMgr::GetInstance().PanelRoot.Get());
    auto* label = o->AddComponent<engine::Text>();
    auto* item = o->AddComponent<game::SLG_ResItem>();
    item->BindResType = 2;
    item->ShowText = label;
    // The component was added to an active object before its fields were set; switching the object
    // off and on runs its enabling once more, now with them.
    o->SetActive(false);
    o->SetActive(true);  // enabled with its fields set
    engine::FrameLoop::RunFrame(1.0f / 60);
    EXPECT_EQ(label->text, "木材:5");
    // A change to resource 1 must not touch a counter bound to 2.
    ResourceMgr::GetInstance().AddRes(1, 3);
    EXPECT_EQ(label->text, "木材:5");
    // 5 + 115 = 120, shown without another frame, so the announcement itself updates the label.
    ResourceMgr::GetInstance().AddRes(2, 115);
    EXPECT_EQ(label->text, "木材:120");
}

// A card whose building the player cannot afford is tinted, and its tap runs the refuse
// events instead of its own; the change that makes it affordable gives both back.
TEST_F(UITest, BuildCostCardIsGreyAndRefusesUntilAffordable) {
    auto* card = SceneObject::Create("Card", UIMgr::GetInstance().PanelRoot.Get());
    card->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    auto* image = card->AddComponent<engine::Image>();
    image->color = {1, 0.5f, 1, 1};
    card->AddComponent<engine::Button>();
    card->AddComponent<game::UIBtnEvent>()->clickEvents = {90001};
    auto* price = SceneObject::Create("Price", card)->AddComponent<engine::Text>();
    // The price lies on the card; without this it could take the tap meant for the card.
    price->raycastTarget = false;
    // Kept inactive while the cost component is added, so that it is first enabled with BuildId
    // and RefuseEvents already set.
    card->SetActive(false);
    auto* cost = card->AddComponent<game::UIBuildCost>();
    cost->BuildId = 101;  // 50 gold and 5 wood; 20 gold held
    cost->RefuseEvents = {30002};
    card->SetActive(true);
    engine::FrameLoop::RunFrame(1.0f / 60);
    EXPECT_FALSE(cost->affordable());
    // The tint multiplies the graphic's own colour and leaves alpha alone: green goes from 0.5 to
    // 0.275, while the white price becomes 0.55 throughout.
    EXPECT_EQ(image->color, (engine::Color{0.55f, 0.5f * 0.55f, 0.55f, 1}));
    EXPECT_EQ(price->color, (engine::Color{0.55f, 0.55f, 0.55f, 1}));
    Tap({500, 250});
    // The refuse event opened Ask, which as an event panel is not in the dictionary; the card's
    // own 90001 did not run, or UI/Main would be listed.
    EXPECT_THAT(Panels(), ElementsAre());
    EXPECT_THAT(Ui(), ElementsAre("Card", "Ask(Clone)"));
    // Removes Ask so the check after the second tap sees only the card and what that tap opens.
    engine::DestroyImmediate(UIMgr::GetInstance().PanelRoot->children().back().get());

    // 20 + 29 = 49, one short of the price; the next single unit makes it affordable.
    ResourceMgr::GetInstance().AddRes(1, 29);  // 49 of 50
    EXPECT_FALSE(cost->affordable());
    ResourceMgr::GetInstance().AddRes(1, 1);
    EXPECT_TRUE(cost->affordable());
    // The colours are back with no frame run since the change, each graphic with its own, not a
    // common white.
    EXPECT_EQ(image->color, (engine::Color{1, 0.5f, 1, 1}));
    EXPECT_EQ(price->color, engine::Color::White());
    Tap({500, 250});
    EXPECT_THAT(Panels(), ElementsAre("UI/Main"));
    EXPECT_THAT(Ui(), ElementsAre("Card", "Main(Clone)"));
}

// A button that takes no clicks, or whose image takes no touches, looks it: its graphics
// are tinted, and their own colours come back when it is enabled again; only an enabled one
// shrinks under the finger.
TEST_F(UITest, AButtonLooksDisabledAndAnswersAPress) {
    auto* button = SceneObject::Create("Confirm", UIMgr::GetInstance().PanelRoot.Get());
    auto* image = button->AddComponent<engine::Image>();
    image->color = {1, 0.5f, 1, 1};
    auto* b = button->AddComponent<engine::Button>();
    auto* label = SceneObject::Create("Label", button)->AddComponent<engine::Text>();
    button->AddComponent<game::UIButtonLook>()->Tint = {0.5f, 0.5f, 0.5f, 1};
    struct Step {
        bool interactable, touches;
        engine::Color image, label;
    };
    // A button counts as enabled only when both flags are true. Tinting by 0.5 turns the image's
    // green from 0.5 to 0.25. The last row repeats the one before it: a tint applied again to the
    // tinted colour would give 0.125.
    const Step steps[] = {
        {true, true, {1, 0.5f, 1, 1}, engine::Color::White()},
        {false, true, {0.5f, 0.25f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {true, true, {1, 0.5f, 1, 1}, engine::Color::White()},
        {true, false, {0.5f, 0.25f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {true, false, {0.5f, 0.25f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},  // not tinted twice
    };
    for (const Step& step : steps) {
        b->interactable = step.interactable;
        image->raycastTarget = step.touches;
        // The look follows the two flags during a frame, not at the moment they are set.
        engine::FrameLoop::RunFrame(1.0f / 60);
        EXPECT_EQ(image->color, step.image);
        EXPECT_EQ(label->color, step.label);
    }
    // A press shrinks an enabled button until the release, and leaves a disabled one be.
    auto* look = button->GetComponent<game::UIButtonLook>();
    engine::PointerEventData e;
    // The handlers are called directly, so the disabled case is tried even though a real press
    // might not reach the button.
    for (const bool enabled : {true, false}) {
        b->interactable = enabled;
        image->raycastTarget = true;
        look->OnPointerDown(e);
        // A disabled button keeps its scale of 1 while pressed.
        EXPECT_FLOAT_EQ(button->localScale().x, enabled ? look->PressScale : 1) << enabled;
        look->OnPointerUp(e);
        EXPECT_FLOAT_EQ(button->localScale().x, 1);
    }
}

TEST_F(UITest, PanelsOpenOnceAndClose) {
    LogCapture log;
    GridEventMgr& events = GridEventMgr::GetInstance();
    events.DoEvent({0, 0}, 90001);
    events.DoEvent({0, 0}, 90001);  // one copy
    events.DoEvent({0, 0}, 90003);  // type 2: nothing
    EXPECT_THAT(Panels(), ElementsAre("UI/Main"));
    EXPECT_THAT(Ui(), ElementsAre("Main(Clone)"));
    events.DoEvent({0, 0}, 90002);
    EXPECT_THAT(Panels(), ElementsAre());
    EXPECT_THAT(Ui(), ElementsAre());
    // Two different failures: 90004 has a row but no template to load, 90099 has no row at all.
    events.DoEvent({0, 0}, 90004);
    events.DoEvent({0, 0}, 90099);
    EXPECT_THAT(log.Errors(), ElementsAre("执行界面事件失败, 资源未找到:UI/Missing",
                                          "执行界面事件失败,配置未找到:90099"));
    // Destroyed by other means: the entry stays, opening does nothing, closing keeps it.
    events.DoEvent({0, 0}, 90001);
    engine::FrameLoop::RunFrame(1.0f / 60);
    // Destroys the object behind UIMgr's back, so from here the dictionary and the children of
    // PanelRoot disagree.
    engine::DestroyImmediate(UIMgr::GetInstance().OpenedPanelDic[0].second.Get());
    events.DoEvent({0, 0}, 90001);
    events.DoEvent({0, 0}, 90002);
    EXPECT_THAT(Panels(), ElementsAre("UI/Main"));
    EXPECT_THAT(Ui(), ElementsAre());
}

TEST_F(UITest, EventPanelButtonsRunTheirEventsThenClose) {
    GridEventMgr& events = GridEventMgr::GetInstance();
    events.DoEvent({1, 0}, 30001);
    engine::FrameLoop::RunFrame(1.0f / 60);
    ASSERT_THAT(Ui(), ElementsAre("Ask(Clone)"));
    auto* panel = UIMgr::GetInstance().PanelRoot->GetChild(0)->GetComponent<game::UIComponent>();
    // The cell given to DoEvent travels into the panel, and the button events run at that cell.
    EXPECT_EQ(panel->targetGridPos, (Int2{1, 0}));
    EXPECT_TRUE(panel->targetTrans);
    // The panel's buttons follow the cell: put the root back at the centre for the taps.
    panel->targetTrans = nullptr;
    panel->BtnRoot->SetLocalPosition({0, 0, 0});
    LogCapture log;
    Tap({400, 250});  // Yes: 90001 then 90003 at (1, 0)
    // The log shows the order and the cell of both events; 90003 does nothing but is still run.
    EXPECT_THAT(log.Infos(), ElementsAre("位置:(1, 0) 执行:90001", "位置:(1, 0) 执行:90003"));
    // Ask closed itself after its events, and Main, opened by 90001, stays.
    EXPECT_THAT(Ui(), ElementsAre("Main(Clone)"));

    events.DoEvent({1, 0}, 30002);  // IgnoreGridPos: at the centre, events at (0, 0)
    engine::FrameLoop::RunFrame(1.0f / 60);
    // Main is child 0 by now, so the new panel is child 1.
    auto* second = UIMgr::GetInstance().PanelRoot->GetChild(1)->GetComponent<game::UIComponent>();
    EXPECT_FALSE(second->targetTrans);
    EXPECT_EQ(second->targetGridPos, (Int2{0, 0}));
    // Drops the lines logged so far, so the next check sees only what the refusal runs.
    log.messages.clear();
    Tap({600, 250});  // No: the record has no FailEvents
    EXPECT_THAT(log.Infos(), ElementsAre());
    // A refusal without events still closes the panel.
    EXPECT_THAT(Ui(), ElementsAre("Main(Clone)"));
}

TEST_F(UITest, ClickListenerPassesThroughToWhatLiesBehind) {
    SceneObject* root = UIMgr::GetInstance().PanelRoot.Get();
    // Each object gets the same 200 x 200 size at the same place, so a tap at the centre falls on
    // all of them.
    auto make = [&](const char* name, SceneObject* parent) {
        auto* o = SceneObject::Create(name, parent);
        o->AddComponent<engine::RectTransform>()->sizeDelta = {200, 200};
        o->AddComponent<engine::Image>();
        return o;
    };
    SceneObject* behind = make("Behind", root);
    auto* target = behind->AddComponent<engine::Button>();
    int clicks = 0;
    target->onClick.AddListener([&] { ++clicks; });
    SceneObject* guide = make("Guide", root);
    SceneObject* cover = make("Cover", guide);  // in front of the listener, in its own tree
    (void)cover;
    SceneObject* hand = make("Hand", guide);
    auto* listener = hand->AddComponent<game::UIClickListener>();
    // Marks the tree to which the listener belongs; a click that passes must land outside it.
    listener->SetRoot(guide);
    int done = 0;
    listener->SetCallBack([&] { ++done; });
    LogCapture log;
    Tap({500, 250});
    EXPECT_EQ(done, 1);
    // The callback ran, but the button behind got nothing while PassEventDown was false.
    EXPECT_EQ(clicks, 0);  // not passing
    listener->PassEventDown = true;
    Tap({500, 250});
    // Passing the click on does not replace the callback; both happen on the same tap.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(clicks, 1);
    // Only Behind is named as a receiver, although Cover lies at the same spot, because Cover is
    // inside the root set above.
    EXPECT_THAT(log.Warnings(), ElementsAre("点击事件穿透到了:Behind", "点击事件穿透到了:Behind",
                                            "点击事件穿透到了:Behind"));
    // The path runs from the listener's object up to the top, with the given string once at the
    // front and nothing between the names.
    EXPECT_EQ(listener->GetGOPath(">"), ">HandGuidePanelRootUIRoot");
}

TEST(UIPanelLoadingText, PercentTruncatesToTwoDecimals) {
    struct Case {
        float value;
        const char* want;
    };
    // Digits are cut, not rounded: 0.123456 is 12.3456 percent and gives 12.34, where rounding
    // would give 12.35. Trailing zeros are dropped, so 0.123 gives 12.3 and 0.5 gives 50 without a
    // point.
    const Case cases[] = {{0.123456f, "12.34"}, {0.5f, "50"},     {0.123f, "12.3"}, {0, "0"},
                          {1, "100"},           {0.0105f, "1.05"}};
    for (const auto& c : cases)
        EXPECT_EQ(game::UIPanelLoading::Percent(c.value), c.want) << c.value;
}

}  // namespace
