/*
 * Sends finger events through the input layer and checks that they select units and give orders as
 * a mouse would. The fixture looks straight down with an orthographic camera, so screen points can
 * be worked out from world positions by hand. Each touch event is followed by a frame, in which
 * the input manager turns it into a selection or an order on the game manager.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/fight/GameManager.h"
#include "game/fight/InputManager.h"
#include "support/FightWorld.h"

namespace {

using engine::Input;
using engine::Vec2;
using game::Unit;

// Touches on a phone: seen from straight above, world (x, z) is the screen point
// (640 + 36 x, 360 + 36 z).
class TouchInputTest : public testing::Test {
protected:
    void SetUp() override {
        world.Template("Ours", "\"guardDistance\": 0");
        Input::SetScreenSize({1280, 720});
        auto* cam = engine::SceneObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->SetLocalPosition({0, 20, 0});
        cam->SetLocalEulerAngles({90, 0, 0});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // This is half the view's height, so 720 pixels cover 20 units, which makes 36 pixels per
        // unit.
        camera->orthographicSize = 10;
        gm = engine::SceneObject::Create("GameManager")->AddComponent<game::GameManager>();
        auto* input =
            engine::SceneObject::Create("InputManager")->AddComponent<game::InputManager>();
        input->unitsLayerMask = 1u << 8;
        input->mainCamera = camera;
        // A appears at (640 - 144, 360 - 144) = (496, 216), and B at (568, 216).
        a = world.MakeUnit("A", true, {-4, 0, -4}, "Ours");
        b = world.MakeUnit("B", true, {-2, 0, -4}, "Ours");
        world.Frames(1);
    }
    void Touch(int id, bool down, Vec2 at) {
        if (down)
            Input::TouchDown(id, at);
        else
            Input::TouchUp(id, at);
        // Press and release need separate frames, or the input manager would not see the finger
        // held in between.
        world.Frames(1);
    }
    testing_support::FightWorld world;
    game::GameManager* gm = nullptr;
    Unit* a = nullptr;
    Unit* b = nullptr;
};

TEST_F(TouchInputTest, ATapIsTheLeftClick) {
    Touch(0, true, {496, 216});
    Touch(0, false, {496, 216});
    ASSERT_EQ(gm->GetSelectionLength(), 1);
    EXPECT_EQ(gm->selectedPlatoon->units[0].Get(), a);
}

TEST_F(TouchInputTest, AOneFingerDragDrawsTheBox) {
    Touch(0, true, {450, 150});
    // The box from (450, 150) to (600, 260) encloses both units' screen points.
    Input::TouchMove(0, {600, 260});
    world.Frames(1);
    Touch(0, false, {600, 260});
    EXPECT_EQ(gm->GetSelectionLength(), 2);
}

TEST_F(TouchInputTest, ASecondFingersTapOrdersAndTheFirstFingerLetsGo) {
    gm->AddToSelection(std::vector<Unit*>{a, b}, true);
    Touch(0, true, {300, 500});
    Touch(1, true, {820, 216});  // world (5, -4)
    Touch(1, false, {820, 216});
    EXPECT_EQ(a->state, Unit::UnitState::MovingToSpotGuard);
    // Two units stand on a circle of radius 1 around x = 5, and the first slot is at angle 0, so 5
    // + 1 = 6.
    EXPECT_NEAR(a->agent->destination().x, 6, 1e-3);  // its formation slot
    Touch(0, false, {300, 500});  // no click on open ground: the selection stays
    EXPECT_EQ(gm->GetSelectionLength(), 2);
}

}  // namespace
