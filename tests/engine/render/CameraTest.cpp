/*
 * Checks how a camera maps between screen pixels, viewport fractions and world points, and how it
 * makes rays, for orthographic and perspective views. The fixture builds a tagged orthographic
 * camera on a 1280 by 720 screen; the tests then move, turn or switch it and compare its mappings
 * with their inverses, with the matrices or with positions worked out by hand.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "support/MathTestUtil.h"

namespace {

using namespace engine;

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::NewScene("Untitled");
        Input::SetScreenSize({1280, 720});
        auto* o = SceneObject::Create("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
        cam->orthographic = true;
        // This is half the view height: 20 units over 720 pixels is 36 pixels a unit, and the half
        // width is 10 × 1280 / 720 = 17.78.
        cam->orthographicSize = 10;
    }
    void TearDown() override { FrameLoop::Reset(); }
    Camera* cam = nullptr;
};

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, OrthographicMappingsRoundTripAtASlant) {
    cam->sceneObject().SetPosition({3, 20, -10});
    cam->sceneObject().SetLocalEulerAngles({50, 30, 0});
    struct Case {
        Vec3 screen;
    };
    // The third number is the depth in front of the camera, in world units, and must survive the
    // round trip too.
    const Case cases[] = {{{640, 360, 5}}, {{0, 0, 1}}, {{1280, 720, 30}}, {{100, 650, 12}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen);
        const Vec3 world = cam->ScreenToWorldPoint(c.screen);
        EXPECT_TRUE(testutil::Near(cam->WorldToScreenPoint(world), c.screen, 2e-3f));
    }
    // The centre of the screen lies on the view axis; the right edge is size × aspect away.
    EXPECT_TRUE(testutil::Near(cam->ScreenToWorldPoint({640, 360, 0}), {3, 20, -10}));
    EXPECT_TRUE(testutil::Near(
        cam->ScreenToWorldPoint({1280, 360, 0}) - cam->ScreenToWorldPoint({640, 360, 0}),
        cam->right() * (10 * 1280.0f / 720.0f)));
    // 320 / 1280 = 0.25 and 540 / 720 = 0.75; the depth passes through.
    EXPECT_TRUE(testutil::Near(cam->ScreenToViewportPoint({320, 540, 2}), {0.25f, 0.75f, 2}));
}

TEST_F(CameraTest, ViewportRectNarrowsTheMappings) {
    cam->viewport = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    // The rect starts at pixel 640 and is 640 wide: (960 - 640) / 640 = 0.5.
    EXPECT_TRUE(testutil::Near(cam->ScreenToViewportPoint({960, 360, 3}), {0.5f, 0.5f, 3}));
    EXPECT_TRUE(testutil::Near(cam->ViewportToScreenPoint({0, 1, 0}), {640, 720, 0}));
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 720.0f);
    // Its centre shows what the camera looks at.
    EXPECT_TRUE(
        testutil::Near(cam->ScreenToWorldPoint({960, 360, 0}), cam->sceneObject().position()));
}

TEST_F(CameraTest, MatricesAgreeWithTheMappings) {
    cam->sceneObject().SetPosition({3, 20, -10});
    cam->sceneObject().SetLocalEulerAngles({50, 30, 0});
    for (bool ortho : {true, false}) {
        cam->orthographic = ortho;
        for (Vec3 world : {Vec3{0, 0, 0}, Vec3{5, 1, 8}, Vec3{-4, 0, 3}}) {
            SCOPED_TRACE(testing::Message() << ortho << " " << world);
            const Vec3 ndc =
                (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(world);
            const Vec3 v = cam->WorldToViewportPoint(world);
            // The matrices give -1 to 1 where the viewport runs from 0 to 1, so a viewport x of
            // 0.75 must match 0.5 here.
            EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-3f);
            EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RaysOrthographicAreParallelPerspectiveFanOut) {
    cam->sceneObject().SetLocalEulerAngles({90, 0, 0});  // straight down
    cam->sceneObject().SetPosition({0, 20, 0});
    Ray a = cam->ScreenPointToRay({640, 360});
    Ray b = cam->ScreenPointToRay({1280, 720});
    EXPECT_TRUE(testutil::Near(a.direction, {0, -1, 0}));
    EXPECT_TRUE(testutil::Near(b.direction, {0, -1, 0}));
    // Rays start on the near plane, not at the camera itself.
    EXPECT_TRUE(testutil::Near(a.origin, {0, 20 - cam->nearClipPlane, 0}));
    Vec3 ground;
    ASSERT_TRUE(RayToGround(b, ground));
    EXPECT_TRUE(testutil::Near(ground, {10 * 1280.0f / 720.0f, 0, 10}));  // top of the screen is +z

    cam->orthographic = false;
    cam->fieldOfView = 90;
    b = cam->ScreenPointToRay({640, 720});
    ASSERT_TRUE(RayToGround(b, ground));
    EXPECT_TRUE(testutil::Near(ground, {0, 0, 20}));  // half the 90° view: 45° off the axis
    // Depth is measured along the view axis, so it is 20, not the 28.3 of the slanted line.
    EXPECT_TRUE(testutil::Near(cam->WorldToScreenPoint({0, 0, 20}), {640, 720, 20}));
}

}  // namespace
