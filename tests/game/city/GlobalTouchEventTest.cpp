/*
 * Plays pointer steps and touches against a small city scene and checks which buildings hear them
 * and how far the camera pans. Each test starts from a fresh scene with a camera, a ground, two
 * listening buildings and one object without a listener. The buildings append their name and
 * callback to one shared list, so a single comparison covers both the receiver and the order.
 * World points are turned into screen points through the current camera, so tests take them before
 * a step can move it.
 */
#include "game/city/GlobalTouchEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"
#include "support/LogCapture.h"
#include "support/MapCamera.h"
#include "support/PointerSteps.h"

namespace {

using engine::Vec2;
using engine::Vec3;

std::vector<std::string> g_calls;

class Building : public game::SceneEventListener2 {
public:
    void OnPointerDown(engine::PointerEventData&) override { Log("down"); }
    void OnDrag(engine::PointerEventData&) override { Log("drag"); }
    void OnPointerUp(engine::PointerEventData&) override { Log("up"); }
    void OnClick() override { Log("click"); }

private:
    void Log(const char* what) { g_calls.push_back(sceneObject().name() + "." + what); }
};

class GlobalTouchEventTest : public testing::Test {
protected:
    // The order matters: the camera has to exist before the ground copies its position as
    // StartPosition.
    void SetUp() override {
        g_calls.clear();
        engine::Layers::SetName(21, "StoryGameObject");
        engine::SceneManager::NewScene("City");
        cam = testing_support::MakeMapCamera();
        engine::SceneObject::Create("Touch")->AddComponent<game::GlobalTouchEvent>();
        {
            // The ground places the camera when it wakes: where the camera stands now.
            engine::ObjectLifecycle::BuildScope build;
            auto* ground = engine::SceneObject::Create("Ground")->AddComponent<game::SLG_Ground>();
            ground->GroundWidth = ground->GroundHeight = 8;
            ground->StartPosition = cam->sceneObject().localPosition();
            ground->StartRotation = {50, 0, 0};
            ground->canDragCamera = true;
            ground->ViewLeftBotton = {-5, -5};
            ground->ViewRightUp = {5, 5};
        }
        MakeBuilding("A", {-3, 0, 0}, true);
        MakeBuilding("B", {3, 0, 0}, true);
        MakeBuilding("Rock", {0, 0, 3}, false);
    }
    // With listener false the object keeps its layer and collider but gets no Building, which is
    // the case the warning test needs. A and B stand 6 apart with boxes 2 wide, so they do not
    // overlap.
    void MakeBuilding(const std::string& name, Vec3 at, bool listener) {
        auto* o = engine::SceneObject::Create(name);
        o->SetLayer(21);
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
        if (!listener) return;
        auto* b = o->AddComponent<Building>();
        b->is2D = true;  // stays where the test puts it
        // The 2D centre lies in the ground plane, so its second component takes world z, not y.
        b->CenterPos = {at.x, at.z};
    }
    Vec2 ScreenOf(Vec3 world) const { return testing_support::ScreenPoint(*cam, world); }
    // The actions used here are 'p' for press, 'd' for drag and 'r' for release, each at a screen
    // point.
    void Do(char action, Vec2 p) { testing_support::PointerStep(action, p); }
    engine::Camera* cam = nullptr;
};

TEST_F(GlobalTouchEventTest, BuildingsGetPressReleaseAndClick) {
    const Vec2 a = ScreenOf({-3, 0, 0});
    const Vec2 b = ScreenOf({3, 0, 0});
    Do('p', a);
    // One pixel of movement is reported as a drag, yet the release over A still counts as a click.
    Do('d', a + Vec2{1, 0});
    Do('r', a);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.down", "A.drag", "A.up", "A.click"}));
    g_calls.clear();
    Do('p', a);
    Do('r', b);  // released over another building: the first hears press and release only
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.down", "A.up"}));
    g_calls.clear();
    game::SLG_GameMgr::GetInstance().isEditorMode = true;
    Do('p', a);
    Do('r', a);  // editor mode: no release or click reaches the building
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.down"}));
}

TEST_F(GlobalTouchEventTest, PanStopsAtTheViewRectangle) {
    // No building stands at z -8, so the press lands on open ground and the drag pans.
    const Vec2 open = ScreenOf({0, 0, -8});
    Do('p', open);
    // Twenty steps of 40 pixels end at -800, the same point as the release. Dragging left moves
    // the view towards positive x until ViewRightUp.x, which is 5, stops it.
    for (int i = 1; i <= 20; ++i)
        Do('d', open + Vec2{-40.0f * static_cast<float>(i), 0});
    Do('r', open + Vec2{-800, 0});
    // The limit is checked on the ground point under the screen's centre, because a tilted camera
    // does not stand above the point it looks at.
    const Vec3 middle = game::GlobalTouchEvent::ScreenToPlanePos({640, 360});
    EXPECT_NEAR(middle.x, 5, 1e-3f);  // the finger went on; the view's middle stopped
    EXPECT_NEAR(cam->sceneObject().position().y, 20, 1e-4f);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(GlobalTouchEventTest, AnObjectWithoutListenerIsSkippedWithAWarning) {
    testing_support::LogCapture log;
    const Vec3 before = cam->sceneObject().position();
    const Vec2 rock = ScreenOf({0, 0, 3});
    Do('p', rock);
    Do('d', rock + Vec2{30, 0});  // counts as open ground: the camera pans
    Do('r', rock + Vec2{30, 0});
    // Press, drag and release together give one warning. ASSERT ends the test here otherwise,
    // since the next line reads the first entry.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("Rock"), std::string::npos);
    EXPECT_GT(Vec3::Distance(before, cam->sceneObject().position()), 0.01f);
}

}  // namespace

namespace {

// On a touch screen the city follows the primary finger only: a second finger on another
// building reaches nothing.
TEST_F(GlobalTouchEventTest, OnlyThePrimaryFingerReachesBuildings) {
    const Vec2 a = ScreenOf({-3, 0, 0});
    const Vec2 b = ScreenOf({3, 0, 0});
    engine::Input::TouchDown(0, a);
    engine::FrameLoop::RunFrame(1.0f / 60);
    // Finger 0 is still held on A here, and each touch change gets its own frame.
    engine::Input::TouchDown(1, b);
    engine::FrameLoop::RunFrame(1.0f / 60);
    engine::Input::TouchUp(1, b);
    engine::FrameLoop::RunFrame(1.0f / 60);
    engine::Input::TouchUp(0, a);
    engine::FrameLoop::RunFrame(1.0f / 60);
    // Lifting finger 1 does not end A's press, and no drag appears because finger 0 never moves.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
}

}  // namespace
