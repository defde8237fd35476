#include "game/hexmap/CameraMgr.h"

#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/ObjectLifecycle.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"
#include "support/MapCamera.h"
#include "support/MathTestUtil.h"

namespace {

using engine::Int2;
using engine::Vec2;
using engine::Vec3;
using game::CameraMgr;
using game::ResolutionMgr;
using testing_support::HexWorld;

class CameraMgrTest : public testing::Test {
protected:
    // A started hex game whose camera has bounds lb-rt and the given yaw.
    void StartGame(float yaw = 0, Int2 lb = {-30, -30}, Int2 rt = {30, 30}) {
        world.Start([&](game::HexGameStarter& s) {
            cam = testing_support::MakeMapCamera(yaw);
            s.CameraLB = lb;
            s.CameraRT = rt;
        });
    }
    Vec3 CamPos() const { return cam->sceneObject().position(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::FrameLoop::RunFrame(0.1f);
    }
    CameraMgr& mgr() { return CameraMgr::GetInstance(); }

    HexWorld world;
    engine::Camera* cam = nullptr;
};

TEST_F(CameraMgrTest, InitTakesTheCameraAndTheScene) {
    StartGame(30, {-10, -8}, {12, 14});
    EXPECT_EQ(mgr().mainCam.Get(), cam);
    EXPECT_TRUE(testutil::Near(mgr().CamForward, cam->forward()));
    EXPECT_FLOAT_EQ(mgr().CamHeight, 20);
    EXPECT_NEAR(mgr().CamWidth, 20 * 1280.0f / 720.0f, 1e-4f);
    EXPECT_EQ((Int2{mgr().MIN_X, mgr().MIN_Z}), (Int2{-10, -8}));
    EXPECT_EQ((Int2{mgr().MAX_X, mgr().MAX_Z}), (Int2{12, 14}));
    EXPECT_NEAR(mgr().cosY, std::cos(30 * engine::kDeg2Rad), 1e-5f);
    EXPECT_NEAR(mgr().sinY, std::sin(30 * engine::kDeg2Rad), 1e-5f);
    // Offset2Zero: at height CamPosY, its view axis meets the ground at cell (0, 0).
    EXPECT_FLOAT_EQ(mgr().Offset2Zero.y, 20);
    cam->sceneObject().SetPosition(mgr().Offset2Zero);
    EXPECT_TRUE(
        testutil::Near(ResolutionMgr::GetInstance().ScreenPos2PlanePos({640, 360}), {0, 0, 0}));
}

TEST_F(CameraMgrTest, LimitPositionClampsInTheYawFrame) {
    StartGame();
    struct Case {
        float yaw;
        Vec3 v;
        Vec3 want;
    };
    const Case cases[] = {
        {0, {12, 20, 0}, {10, 20, 0}},   // x beyond MAX_X
        {0, {-3, 7, -12}, {-3, 7, -5}},  // z below MIN_Z; y untouched
        {0, {4, 20, 3}, {4, 20, 3}},     // inside
        // Turned 90°: u is the world z (bounds ±10), w the negated world x (bounds ±5).
        {90, {8, 0, 12}, {5, 0, 10}},
        {90, {-8, 0, -3}, {-5, 0, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.v);
        mgr().MIN_X = -10;
        mgr().MAX_X = 10;
        mgr().MIN_Z = -5;
        mgr().MAX_Z = 5;
        mgr().cosY = std::cos(c.yaw * engine::kDeg2Rad);
        mgr().sinY = std::sin(c.yaw * engine::kDeg2Rad);
        EXPECT_TRUE(testutil::Near(mgr().LimitPosition(c.v), c.want));
    }
}

TEST_F(CameraMgrTest, PanKeepsTheGroundUnderTheFingerAndTheHeight) {
    for (float yaw : {0.0f, 35.0f}) {
        SCOPED_TRACE(yaw);
        StartGame(yaw);
        const auto& res = ResolutionMgr::GetInstance();
        const Vec3 before = res.ScreenPos2PlanePos({600, 300});
        mgr().OnDragCamera({80, -50});
        EXPECT_TRUE(testutil::Near(res.ScreenPos2PlanePos({680, 250}), before, 2e-3f));
        EXPECT_NEAR(CamPos().y, 20, 1e-4f);
        mgr().SetDragEnable(false);
        const Vec3 held = CamPos();
        mgr().OnDragCamera({80, 0});
        EXPECT_TRUE(testutil::Near(CamPos(), held));
        engine::FrameLoop::Reset();
        engine::EngineContext::Reset();
    }
}

// Away from the reference resolution the canvas counts other units than pixels, and a
// window resized after start-up has another aspect: the ground still follows the finger.
TEST_F(CameraMgrTest, PanFollowsTheFingerAtAnyWindowSize) {
    StartGame();
    const auto& res = ResolutionMgr::GetInstance();
    EXPECT_EQ(res.UISize, (Vec2{1280, 720}));
    for (Int2 screen : {Int2{640, 360}, Int2{1000, 1000}, Int2{2560, 1440}}) {
        SCOPED_TRACE(screen.ToString());
        engine::Input::SetScreenSize(screen);
        const Vec2 at{screen.x * 0.4f, screen.y * 0.6f};
        const Vec3 before = res.ScreenPos2PlanePos(at);
        mgr().OnDragCamera({60, -40});
        EXPECT_TRUE(testutil::Near(res.ScreenPos2PlanePos(at + Vec2{60, -40}), before, 2e-3f));
    }
    engine::Input::SetScreenSize({1280, 720});
}

TEST_F(CameraMgrTest, PanStopsAtTheBounds) {
    StartGame(0, {-10, -20}, {10, 20});
    mgr().OnDragCamera({-100000, 0});  // the finger far to the left: the camera goes right
    EXPECT_NEAR(CamPos().x, 10, 1e-4f);
}

TEST_F(CameraMgrTest, MoveToACellTweensAndBlocksPanning) {
    StartGame();
    mgr().MoveTo(Int2{2, 1}, 500);
    EXPECT_TRUE(mgr().Moving);
    Frames(2);
    const Vec3 midway = CamPos();
    mgr().OnDragCamera({300, 0});  // ignored while moving
    EXPECT_TRUE(testutil::Near(CamPos(), midway));
    Frames(4);
    EXPECT_FALSE(mgr().Moving);
    EXPECT_TRUE(
        testutil::Near(CamPos(), game::Hex_MapMgr::Grid2WorldPos(Int2{2, 1}) + mgr().Offset2Zero));
    EXPECT_TRUE(testutil::Near(ResolutionMgr::GetInstance().ScreenPos2PlanePos({640, 360}),
                               game::Hex_MapMgr::Grid2WorldPos({2, 1})));
    mgr().OnDragCamera({300, 0});
    EXPECT_GT(Vec3::Distance(CamPos(), game::Hex_MapMgr::Grid2WorldPos({2, 1}) + mgr().Offset2Zero),
              1);
}

TEST_F(CameraMgrTest, ZeroDurationAndASecondMove) {
    StartGame(0, {-10, -30}, {10, 30});
    mgr().MoveTo(Int2{0, 0}, 0);
    EXPECT_TRUE(mgr().Moving);  // still a tween: it completes in the next frame
    Frames(1);
    EXPECT_FALSE(mgr().Moving);

    mgr().MoveTo(Vec3{8, 20, 0}, 0.4f);
    Frames(3);
    mgr().MoveTo(Vec3{50, 20, 5}, 0.5f);  // the first stops where it is; bounds apply
    Frames(3);
    EXPECT_TRUE(mgr().Moving);  // the first move's end would have cleared it by now
    Frames(5);
    EXPECT_FALSE(mgr().Moving);
    EXPECT_TRUE(testutil::Near(CamPos(), {10, 20, 5}));
}

TEST_F(CameraMgrTest, ACameraDestroyedMidMoveLeavesNothingStuck) {
    StartGame();
    mgr().MoveTo(Int2{3, 3}, 1000);
    Frames(2);
    engine::Destroy(&cam->sceneObject());
    Frames(2);
    mgr().OnDragCamera({10, 0});  // no camera: nothing, and the dead move no longer counts
    EXPECT_FALSE(mgr().Moving);
}

TEST_F(CameraMgrTest, BoundsGivenTheWrongWayRoundAreSwapped) {
    testing_support::LogCapture log;
    StartGame(0, {10, 10}, {-10, -10});
    EXPECT_EQ((Int2{mgr().MIN_X, mgr().MAX_X}), (Int2{-10, 10}));
    bool said = false;
    for (const auto& e : log.Errors())
        said = said ||
               e.find("CameraLB (10, 10) is not below CameraRT (-10, -10)") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(CameraMgrTest, NoMainCameraIsAnErrorAndNothingMoves) {
    testing_support::LogCapture log;
    world.Start();
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors()[0].find("no main camera"), std::string::npos) << log.Errors()[0];
    mgr().OnDragCamera({10, 10});
    mgr().MoveTo(Int2{1, 1}, 100);
    EXPECT_FALSE(mgr().Moving);
}

TEST(ResolutionMgr, LayerMasksAndLayerSetting) {
    struct Case {
        int layer;
        int want;
    };
    const Case cases[] = {{0, 1},
                          {18, 1 << 18},
                          {31, static_cast<int>(1u << 31)},
                          {32, 1},
                          {-1, static_cast<int>(1u << 31)}};
    for (const auto& c : cases)
        EXPECT_EQ(ResolutionMgr::GetLayerNum(c.layer), c.want) << c.layer;

    engine::SceneManager::NewScene("Untitled");
    auto* root = engine::SceneObject::Create("root");
    auto* child = engine::SceneObject::Create("child", root);
    ResolutionMgr::SetLayer(root, 19, false);
    EXPECT_EQ(child->layer(), 0);
    ResolutionMgr::SetLayer(root, 20, true);
    EXPECT_EQ(root->layer(), 20);
    EXPECT_EQ(child->layer(), 20);
    ResolutionMgr::SetLayer(nullptr, 20, true);
}

TEST_F(CameraMgrTest, UIPositionIsRelativeToTheCanvasCentre) {
    StartGame(20);
    auto& res = ResolutionMgr::GetInstance();
    const Vec3 centre = res.ScreenPos2PlanePos({640, 360});
    EXPECT_TRUE(testutil::Near(res.GetUIPosByWorldPos(centre), {0, 0, 0}));
    EXPECT_TRUE(testutil::Near(res.GetUIPosByWorldPos(res.ScreenPos2PlanePos({1280, 720})),
                               {640, 360, 0}, 0.05f));
    EXPECT_EQ(res.ScreenSize, (Vec2{1280, 720}));
}

// A window resized after start-up has a canvas of another size; UI positions of world
// points (buttons following buildings, timeline markers) follow the canvas as it is now.
TEST_F(CameraMgrTest, UIPositionFollowsAResizedCanvas) {
    world.Start([&](game::HexGameStarter&) {
        cam = testing_support::MakeMapCamera(0);
        engine::SceneObject::Create("UIRoot")->AddComponent<engine::Canvas>()->referenceResolution =
            {1280, 720};
    });
    auto& res = ResolutionMgr::GetInstance();
    engine::Input::SetScreenSize({700, 700});
    const Vec2 ui = res.CurrentUISize();
    EXPECT_NE(ui, res.UISize);  // the canvas at start-up was 1280 x 720
    EXPECT_NEAR(ui.x, ui.y, 1e-3f);
    EXPECT_TRUE(testutil::Near(res.GetUIPosByWorldPos(res.ScreenPos2PlanePos({700, 700})),
                               {ui.x / 2, ui.y / 2, 0}, 0.05f));
    engine::Input::SetScreenSize({1280, 720});
}

}  // namespace

namespace {

// A portrait screen shows as many cells across as a landscape one shows up and down; the
// zoom scales either within its bounds, and a resized window is framed again.
TEST_F(CameraMgrTest, TheViewFitsTheScreensShapeAndTheZoom) {
    struct Case {
        Int2 screen;
        float zoom;  // asked, as one factor
        float across, high;
    };
    const Case cases[] = {
        {{1280, 720}, 1, 20 * 1280 / 720.0f, 20},
        {{960, 720}, 1, 20 * 960 / 720.0f, 20},
        {{720, 1280}, 1, 20, 20 * 1280 / 720.0f},
        {{1170, 2532}, 1, 20, 20 * 2532 / 1170.0f},
        {{1280, 720}, 0.8f, 16 * 1280 / 720.0f, 16},
        {{1280, 720}, 0.1f, 12 * 1280 / 720.0f, 12},  // held at kMinZoom
        {{720, 1280}, 5, 32, 32 * 1280 / 720.0f},     // held at kMaxZoom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.ToString());
        StartGame();
        engine::Input::SetScreenSize(c.screen);
        Frames(1);
        mgr().Zoom(c.zoom);
        EXPECT_NEAR(mgr().CamWidth, c.across, 1e-3f);
        EXPECT_NEAR(mgr().CamHeight, c.high, 1e-3f);
        EXPECT_NEAR(cam->orthographicSize, c.high / 2, 1e-3f);
    }
    engine::Input::SetScreenSize({1280, 720});
}

TEST_F(CameraMgrTest, TheWheelAndAPinchZoom) {
    StartGame();
    engine::Input::MouseWheel(2);  // two notches up: closer
    Frames(1);
    EXPECT_NEAR(mgr().zoom(), 0.81f, 1e-4f);
    engine::Input::TouchDown(0, {500, 300});
    engine::Input::TouchDown(1, {700, 300});
    Frames(1);
    engine::Input::TouchMove(1, {600, 300});  // the fingers half as far apart: farther
    Frames(1);
    EXPECT_NEAR(mgr().zoom(), 1.6f, 1e-4f);  // 0.81 × 2, held at the bound
    engine::Input::TouchUp(0, {500, 300});
    engine::Input::TouchUp(1, {600, 300});
    Frames(1);
}

}  // namespace
