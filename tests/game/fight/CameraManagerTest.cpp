/*
 * Puts a camera manager, a game manager and a UI manager in one scene and checks how the view
 * moves between following a dummy object and framing the selected units. The fixture wires the
 * parts by hand and runs one frame, so tests begin with start-up done. They then select units
 * through the game manager, toggle framing, and read the result from rig priorities, the target
 * group and the dummy's position. One more test works without the fixture and covers the game
 * manager's own lifetime.
 */
#include <gtest/gtest.h>

#include "engine/cinema/CinemaBrain.h"
#include "engine/cinema/FreeLookRig.h"
#include "engine/cinema/TargetGroup.h"
#include "engine/input/Input.h"
#include "game/fight/CameraManager.h"
#include "game/fight/GameManager.h"
#include "game/fight/UIManager.h"
#include "support/FightWorld.h"

namespace {

using engine::Vec3;

class CameraManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // A guard distance of 0 keeps the units from seeking enemies, so they stay where they are
        // placed.
        world.Template("Ours", "\"guardDistance\": 0");
        dummy = engine::SceneObject::Create("Dummy");
        free = engine::SceneObject::Create("FreeLook")->AddComponent<engine::FreeLookRig>();
        free->follow = dummy;
        free->lookAt = dummy;
        free->priority = 100;
        // An odd value on purpose: the group rig must show the same 0.8 once framing starts.
        free->verticalAxis = 0.8f;
        group = engine::SceneObject::Create("Group")->AddComponent<engine::TargetGroup>();
        auto* cam = engine::SceneObject::Create("Main Camera");
        brain = cam->AddComponent<engine::CinemaBrain>();
        cm = engine::SceneObject::Create("CameraManager")->AddComponent<game::CameraManager>();
        cm->gameplayDummy = dummy;
        cm->dummyFreeLook = free;
        cm->targetGroup = group;
        cm->brain = brain;
        icon = engine::SceneObject::Create("Icon");
        ui = engine::SceneObject::Create("UI")->AddComponent<game::UIManager>();
        ui->cameraLockedIcon = icon->AddComponent<engine::Image>();
        gm = engine::SceneObject::Create("GameManager")->AddComponent<game::GameManager>();
        // With equal weights the group's centre on x is (4 + 8) / 2 = 6, the value the dummy must
        // take later.
        a = world.MakeUnit("A", true, {4, 0, 2}, "Ours");
        b = world.MakeUnit("B", true, {8, 0, 2}, "Ours");
        world.Frames(1);
    }
    testing_support::FightWorld world;
    engine::SceneObject* dummy = nullptr;
    engine::SceneObject* icon = nullptr;
    engine::FreeLookRig* free = nullptr;
    engine::TargetGroup* group = nullptr;
    engine::CinemaBrain* brain = nullptr;
    game::CameraManager* cm = nullptr;
    game::UIManager* ui = nullptr;
    game::GameManager* gm = nullptr;
    game::Unit* a = nullptr;
    game::Unit* b = nullptr;
};

TEST_F(CameraManagerTest, FramingTheSelectionAndBack) {
    engine::FreeLookRig* rig = cm->groupFreeLook.Get();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->sceneObject().name(), "FreeLook TargetGroup");
    EXPECT_EQ(rig->sceneObject().parent(), &cm->sceneObject());
    EXPECT_EQ(rig->follow.Get(), &group->sceneObject());
    // The two rigs trade priorities 100 and 0, and the brain shows the higher one.
    EXPECT_EQ(rig->priority, 0);
    EXPECT_FALSE(icon->activeSelf());  // hidden when the UI starts

    gm->AddToSelection(std::vector<game::Unit*>{a, b}, true);
    cm->TogglePlatoonFramingMode();
    EXPECT_TRUE(cm->IsFramingPlatoon());
    ASSERT_EQ(group->targets.size(), 2u);
    EXPECT_EQ(group->targets[0].target.Get(), &a->sceneObject());
    EXPECT_FLOAT_EQ(group->targets[0].weight, 1);
    EXPECT_FLOAT_EQ(group->targets[1].radius, 1);
    EXPECT_EQ(free->priority, 0);
    EXPECT_EQ(rig->priority, 100);
    EXPECT_FLOAT_EQ(rig->verticalAxis, 0.8f);
    EXPECT_TRUE(icon->activeSelf());
    world.Frames(60);  // the blend is over
    EXPECT_EQ(brain->activeRig(), rig);

    // Clearing the selection leaves framing: the dummy comes to where the group was.
    gm->ClearSelection();
    EXPECT_FALSE(cm->IsFramingPlatoon());
    EXPECT_TRUE(group->targets.empty());
    EXPECT_EQ(free->priority, 100);
    EXPECT_EQ(rig->priority, 0);
    EXPECT_NEAR(dummy->localPosition().x, 6, 0.2);
    EXPECT_FALSE(icon->activeSelf());
    // A repeated request must be harmless, since clearing the selection has already switched
    // framing off.
    cm->SetPlatoonFramingMode(false);  // already off: nothing
    EXPECT_FALSE(cm->IsFramingPlatoon());
}

TEST_F(CameraManagerTest, LeavingWhileBlendingMeetsHalfway) {
    gm->AddToSelection(std::vector<game::Unit*>{a, b}, true);
    cm->TogglePlatoonFramingMode();
    world.Frames(2);
    world.Frames(10);  // part of the way into the 0.5 s blend
    ASSERT_TRUE(brain->IsBlending());
    // Weight and group position must be read before the toggle, because leaving framing empties
    // the group and starts a new view.
    const float w = brain->blendWeight();
    const Vec3 at = group->sceneObject().localPosition();
    cm->TogglePlatoonFramingMode();
    // The dummy lands at 0 + w * (at.x - 0): with the group at 6 and a weight of 0.4 that would be
    // 2.4.
    EXPECT_NEAR(dummy->localPosition().x, at.x * w, 1e-3);  // from the dummy at 0
}

TEST_F(CameraManagerTest, ScrollingMovesTheDummyInTheGroundPlane) {
    // The second component goes to world z, and the height stays 0.
    cm->MoveGameplayCamera({2, -3});
    EXPECT_EQ(dummy->position(), (Vec3{2, 0, -3}));
}

}  // namespace

namespace {

TEST(GameManagerTest, ConfinesTheCursorWhileItLivesAndOwnsAPlatoon) {
    testing_support::FightWorld world;
    auto* o = engine::SceneObject::Create("GameManager");
    auto* gm = o->AddComponent<game::GameManager>();
    EXPECT_TRUE(engine::Input::cursorConfined());
    // No frame has run yet, so the platoon has to exist as soon as the component is added.
    ASSERT_NE(gm->selectedPlatoon.Get(), nullptr);
    EXPECT_EQ(&gm->selectedPlatoon->sceneObject(), o);
    engine::DestroyImmediate(o);
    EXPECT_FALSE(engine::Input::cursorConfined());
}

}  // namespace
