/*
 * Drives city buildings with simulated pointer, touch and key input and checks the visible result.
 * The fixture starts an 8 by 8 city; tests add buildings to it, turn world points into screen
 * points and send press, drag and release steps there. Those steps open widgets or move buildings,
 * and the tests then answer the widgets directly and run frames until the answer arrives.
 * Demolition is observed through g_events, filled by a listener the fixture registers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "game/city/CityCellMgr.h"
#include "game/city/Hand.h"
#include "game/city/SLG_ForceGuide.h"
#include "game/frame/GameMsgMgr.h"
#include "game/presentation/UIClickListener.h"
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

// At file scope because the delegate binds the plain function OnGlobal, which has no fixture to
// write to; SetUp clears it so that one test's events don't reach the next.
std::vector<std::string> g_events;
void OnGlobal(const std::string& eventId) {
    g_events.push_back(eventId);
}

class CityBuildingTest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        world.Start(8, 8);
        game::GameMsgMgr::GetInstance().AddListener<game::GameEvent::Global_Event>(
            game::FGEventDelegate<game::GameEvent::Global_Event>::Of<&OnGlobal>());
    }
    Vec2 ScreenOf(Vec3 p) const { return testing_support::ScreenPoint(*world.cam, p); }
    void Do(char action, Vec2 p) { testing_support::PointerStep(action, p); }
    static std::vector<std::string> Widgets() {
        std::vector<std::string> out;
        for (const auto* w : engine::SceneManager::FindObjectsOfType<CommonBuildingUI>())
            if (!w->sceneObject().IsDestroying()) out.push_back(w->sceneObject().name());
        return out;
    }
    static CommonBuildingUI* Widget() {
        for (auto* w : engine::SceneManager::FindObjectsOfType<CommonBuildingUI>())
            if (!w->sceneObject().IsDestroying()) return w;
        return nullptr;
    }
    CityWorld world;
};

TEST_F(CityBuildingTest, ATapOpensTheWidgetOfTheOperationAndItsConfirmRunsTheCallback) {
    struct Case {
        OperationType op;
        const char* widget;  // empty: no widget
    };
    const Case cases[] = {
        {OperationType::升级, "Up(Clone)"},
        {OperationType::战斗, "Battle(Clone)"},
        {OperationType::拆除, "Destroy(Clone)"},
        {OperationType::合成, ""},
        {OperationType::无, ""},
        {OperationType::修复, ""},
    };
    int id = 10;
    for (const Case& c : cases) {
        game::SceneEventListener2* b = world.Building("B" + std::to_string(id), id, {4.5f, 4.5f});
        // Demolition destroys the building inside the loop, which leaves b dangling. This
        // reference turns false then, and the clean-up at the end of the pass is skipped.
        const engine::Ref<game::SceneEventListener2> alive(b);
        int clicked = 0;
        b->SetOperationCallBack([&clicked] { ++clicked; });
        b->curOperation = c.op;
        const Vec2 at = ScreenOf({4.5f, 0.5f, 4.5f});
        Do('p', at);
        Do('r', at);
        const std::vector<std::string> open = Widgets();
        if (!*c.widget) {
            EXPECT_TRUE(open.empty()) << static_cast<int>(c.op);
        } else {
            ASSERT_EQ(open, std::vector<std::string>{c.widget});
            CommonBuildingUI* w = Widget();
            EXPECT_EQ(w->targetTrans.Get(), b->OperationUIRoot.Get());
            EXPECT_TRUE(w->sceneObject().GetComponent<engine::Image>()->enabled());  // mask
            w->OnClickConfirm();
            CityWorld::Frame();  // no animation: the answer comes at the next step
            EXPECT_TRUE(Widgets().empty());
            // With demolition the confirm itself posts the id, takes the building out of the
            // registry and frees cell (4, 4); the callback set above does none of this.
            if (c.op == OperationType::拆除) {
                EXPECT_EQ(g_events, std::vector<std::string>{"拆除:" + std::to_string(id)});
                EXPECT_EQ(CityWorld::Mgr().GetObjectById(id), nullptr);
                EXPECT_EQ(CityWorld::Mgr().Cell(4, 4), game::SLG_GameMgr::CellType::CanBuild);
            } else {
                EXPECT_EQ(clicked, 1);
            }
        }
        if (alive) engine::DestroyImmediate(&b->sceneObject());
        ++id;
    }
}

TEST_F(CityBuildingTest, APlacementFollowsTheFingerAndItsConfirmIsOnlyOnOverFreeCells) {
    world.Building("Taken", 1, {5.5f, 2.5f});
    // A building created for placing isn't registered, so it takes no cells while it is being
    // dragged.
    game::SceneEventListener2* b =
        world.Building("New", 2, {2.5f, 2.5f}, 1, 1, OperationType::建造);
    EXPECT_FALSE(CityWorld::Mgr().IsRegistered(&b->sceneObject()));
    b->LoadBuildUI([] {}, [] {});
    CommonBuildingUI* bar = Widget();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->sceneObject().GetComponent<engine::Image>()->enabled());  // no mask
    CityWorld::Mgr().StartShowGrid();
    std::vector<Vec2> drops;
    b->SetDragCallBack([&drops](game::SceneEventListener2* l) { drops.push_back(l->CenterPos); });
    Do('p', ScreenOf({2.5f, 0.5f, 2.5f}));
    // The centre snaps to the cell under the finger: 4.3 lies in cell 4, whose centre is 4.5. Cell
    // (4, 2) is free, so confirming stays possible.
    Do('d', ScreenOf({4.3f, 0.5f, 2.5f}));
    EXPECT_EQ(b->CenterPos, (Vec2{4.5f, 2.5f}));
    EXPECT_TRUE(bar->ConfirmEnabled());
    Do('d', ScreenOf({5.6f, 0.5f, 2.4f}));
    EXPECT_EQ(b->CenterPos, (Vec2{5.5f, 2.5f}));
    EXPECT_FALSE(bar->ConfirmEnabled());
    // Overlay cells are numbered x + width * y with a width of 8, so (5, 2) is 21 and (4, 2) is
    // 20.
    EXPECT_EQ(CityWorld::Mgr().OverlayKind(5 + 8 * 2), 3);  // red over the taken cell
    EXPECT_EQ(CityWorld::Mgr().OverlayKind(4 + 8 * 2), 1);  // left behind: back to normal
    Do('r', ScreenOf({5.6f, 0.5f, 2.4f}));
    // One entry for two drag steps and a release: the callback runs at the drop, with the snapped
    // centre. The drop leaves originalPos alone, which is what lets the building be put back
    // afterwards.
    EXPECT_EQ(drops, std::vector<Vec2>{Vec2(5.5f, 2.5f)});
    EXPECT_EQ(b->originalPos, (Vec2{2.5f, 2.5f}));
    b->ResetToOriginalPosition();
    EXPECT_EQ(b->sceneObject().localPosition(), (Vec3{2.5f, 0, 2.5f}));
}

TEST_F(CityBuildingTest, OnlyMergingAndPlacingBuildingsMoveUnlessTheEditorRuns) {
    game::SceneEventListener2* b = world.Building("B", 1, {2.5f, 2.5f});
    for (OperationType op : {OperationType::无, OperationType::合成}) {
        b->curOperation = op;
        b->SetCenterPos({2.5f, 2.5f});
        Do('p', ScreenOf({2.5f, 0.5f, 2.5f}));
        Do('d', ScreenOf({4.5f, 0.5f, 2.5f}));
        Do('r', ScreenOf({4.5f, 0.5f, 2.5f}));
        EXPECT_EQ(b->CenterPos.x, op == OperationType::合成 ? 4.5f : 2.5f);
    }
    b->curOperation = OperationType::无;
    CityWorld::Mgr().isEditorMode = true;
    EXPECT_TRUE(b->CanDrag());
}

TEST_F(CityBuildingTest, AWidgetAnswersOnceAndWaitsForItsAnimation) {
    game::SceneEventListener2* b = world.Building("B", 1, {2.5f, 2.5f});
    int ok = 0, refused = 0;
    engine::SceneObject* copy = b->LoadBuildingUI(
        {"UIPrefab/City/Up"}, [&ok] { ++ok; }, [&refused] { ++refused; }, true);
    CommonBuildingUI* w = copy->GetComponent<CommonBuildingUI>();
    w->AnimationName = "Press";
    // The frame counts below need two frames to fall short of 0.05 s and three to reach it, so
    // they depend on the frame length that CityWorld::Frame uses.
    w->AnimationDuration = 0.05f;
    w->OnClickConfirm();
    w->OnClickRefuse();  // ignored after a confirm
    CityWorld::Frame();
    CityWorld::Frame();
    w->OnClickConfirm();  // a second confirm starts the wait again: three more frames
    CityWorld::Frame();
    CityWorld::Frame();
    // Four frames have run since the first confirm, enough for its wait; ok is still 0 because the
    // second confirm started the wait afresh.
    EXPECT_EQ(ok, 0);
    CityWorld::Frame();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(Widgets().empty());
    // The refuse button runs the refuse action through its click listener.
    copy = b->LoadBuildingUI(
        {"UIPrefab/City/Up"}, [&ok] { ++ok; }, [&refused] { ++refused; }, true);
    // Calling the listener's callback stands for a click on the button. No frame runs before the
    // count is read, so this refusal doesn't wait as the confirm above did.
    copy->Find("Root/No")->GetComponent<game::UIClickListener>()->successCb();
    EXPECT_EQ(refused, 1);
}

TEST_F(CityBuildingTest, QAndEOrbitTheCameraAboutTheGroundPointInTheMiddle) {
    const Vec3 middle = game::GlobalTouchEvent::ScreenToPlanePos({640, 360});
    engine::Input::KeyEvent(engine::KeyCode::Q, true);
    for (int i = 0; i < 30; ++i)
        CityWorld::Frame();
    engine::Input::KeyEvent(engine::KeyCode::Q, false);
    // One more frame with the key up must not add to the angle: 30 frames gave 30 degrees, one for
    // each frame the key was held.
    CityWorld::Frame();
    EXPECT_NEAR(world.cam->sceneObject().localEulerAngles().y, 30, 0.05f);
    const Vec3 after = game::GlobalTouchEvent::ScreenToPlanePos({640, 360});
    // An unmoved centre point and an unchanged height of 20 show a turn about a vertical axis
    // through that point, not a camera spinning in place.
    EXPECT_NEAR(Vec3::Distance(middle, after), 0, 1e-3f);
    EXPECT_NEAR(world.cam->sceneObject().position().y, 20, 1e-3f);
    engine::Input::KeyEvent(engine::KeyCode::E, true);
    for (int i = 0; i < 10; ++i)
        CityWorld::Frame();
    engine::Input::KeyEvent(engine::KeyCode::E, false);
    EXPECT_NEAR(world.cam->sceneObject().localEulerAngles().y, 20, 0.05f);
}

TEST_F(CityBuildingTest, TheHandGoesAtTheFirstPressAnywhere) {
    // Made in the input stage of the frame of a press (a guide button's click makes it):
    // that press does not count.
    engine::Ref<engine::SceneObject> ref;
    // The hook must be removed after the frame of the press, or it would build another hand
    // whenever the reference went empty.
    const int hook = engine::FrameLoop::AddHook(engine::FrameLoop::Stage::PreUpdate, [&ref] {
        if (!ref)
            ref = &engine::SceneObject::Create("Hand")->AddComponent<game::Hand>()->sceneObject();
    });
    engine::PointerEvents::Press({10, 10});
    CityWorld::Frame();
    engine::FrameLoop::RemoveHook(hook);
    engine::PointerEvents::Release({10, 10});
    CityWorld::Frame();
    EXPECT_TRUE(ref);
    // A second finger is no primary press and leaves it; the first finger's press removes it.
    engine::Input::TouchDown(0, {10, 10});
    engine::Input::TouchDown(1, {30, 30});
    CityWorld::Frame();
    EXPECT_FALSE(ref);
}

TEST_F(CityBuildingTest, TheForceGuideFinishesThroughItsButton) {
    engine::SceneObject* guide = engine::SceneObject::Create("Guide");
    auto* btn = engine::SceneObject::Create("Btn", guide);
    // The button gets just an Image here; the click listener read further down is added by the
    // guide when it starts, so a frame must run before the click.
    btn->AddComponent<engine::Image>();
    auto* force = guide->AddComponent<game::SLG_ForceGuide>();
    force->Btn = btn;
    int finished = 0;
    force->SetCallBack([&finished] { ++finished; });
    CityWorld::Frame();  // starts: the button's listener calls the guide
    btn->GetComponent<game::UIClickListener>()->successCb();
    EXPECT_EQ(finished, 1);
}

}  // namespace
