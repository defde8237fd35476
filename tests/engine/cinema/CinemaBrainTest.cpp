/*
 * Builds a small scene with two rigs and a main camera, then checks which rig drives the camera
 * and how a change of rig is blended. The scene is built afresh before each test. A test changes
 * positions, priorities or the enabled state and then runs frames of 0.1 s, because the brain's
 * choice and the camera are read only after a frame has passed.
 */
#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/cinema/CinemaBrain.h"
#include "engine/cinema/FreeLookRig.h"
#include "engine/cinema/TargetGroup.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace engine;

class CinemaBrainTest : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::NewScene("Cams");
        dummy = SceneObject::Create("Dummy");
        group = SceneObject::Create("Group")->AddComponent<TargetGroup>();
        // At 100 against 0 this rig wins until a test raises the other's priority or disables this
        // one.
        free = Rig("Free", dummy, 100);
        framing = Rig("Framing", &group->sceneObject(), 0);
        brain = SceneObject::Create("Main Camera")->AddComponent<CinemaBrain>();
        brain->defaultBlend = 0.5f;
    }
    FreeLookRig* Rig(const char* name, SceneObject* target, int priority) {
        auto* r = SceneObject::Create(name)->AddComponent<FreeLookRig>();
        r->follow = target;
        r->lookAt = target;
        r->priority = priority;
        return r;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            FrameLoop::RunFrame(0.1f);
    }
    Vec3 camera() const { return brain->sceneObject().position(); }
    SceneObject* dummy = nullptr;
    TargetGroup* group = nullptr;
    FreeLookRig* free = nullptr;
    FreeLookRig* framing = nullptr;
    CinemaBrain* brain = nullptr;
};

TEST_F(CinemaBrainTest, HighestPriorityRigOwnsTheCameraAndFollowsAfterTheMove) {
    Frames(1);
    EXPECT_EQ(brain->activeRig(), free);
    EXPECT_FALSE(brain->IsBlending());  // the first rig is a cut
    const Vec3 before = camera();
    dummy->SetPosition({4, 0, 0});
    Frames(1);
    EXPECT_NEAR(camera().x - before.x, 4, 1e-4);  // the same frame as the move
    // Looking at what it follows.
    const Vec3 toDummy = (dummy->position() - camera()).Normalized();
    EXPECT_GT(Vec3::Dot(brain->sceneObject().forward(), toDummy), 0.999f);
}

TEST_F(CinemaBrainTest, ChangeOfRigBlendsOverDefaultBlend) {
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    a->SetPosition({-10, 0, 0});
    b->SetPosition({10, 0, 0});
    group->targets = {{a, 1, 1}, {b, 1, 1}};
    Frames(1);
    const Vec3 start = camera();
    framing->priority = 200;
    // The frame that picks up the new priority only starts the blend, so the weight is still 0
    // after it.
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->blendWeight(), 0);
    Frames(2);  // 0.2 of 0.5 s
    EXPECT_TRUE(brain->IsBlending());
    const float w = brain->blendWeight();
    EXPECT_GT(w, 0.2f);
    EXPECT_LT(w, 0.5f);
    // Together with the two frames before, this makes 0.6 s, past the 0.5 s of the blend.
    Frames(4);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->blendWeight(), 1);
    EXPECT_NE(camera().y, start.y);
    // The group's rig stands back far enough for both ends: its centre is between them,
    // and the orbit is pushed out by the group's radius.
    EXPECT_NEAR(group->sceneObject().position().x, 0, 1e-4);
    // Each end lies 10 from the centre and has a radius of 1 of its own: 10 + 1 = 11.
    EXPECT_FLOAT_EQ(group->Radius(), 11);
    EXPECT_GT(Vec3::Distance(camera(), {0, 0, 0}), 11);
}

TEST_F(CinemaBrainTest, DisabledRigIsNotLive) {
    free->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->activeRig(), framing);
}

}  // namespace
