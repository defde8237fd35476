#include "game/hexmap/InputMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "game/frame/GameMsgMgr.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/presentation/SLG_Layers.h"
#include "game/presentation/TouchConsumer.h"
#include "support/HexWorld.h"
#include "support/MapCamera.h"
#include "support/PointerSteps.h"

namespace {

using engine::Int2;
using engine::Vec2;
using engine::Vec3;
using game::InputMgr;

// A preview or registry stand-in that consumes what it is told to.
class Consumer : public game::TouchConsumer {
public:
    bool down = false, drag = false, up = false, selected = false;
    std::vector<int> hitCounts;  // hits handed over at each press offered
    std::vector<const engine::SceneObject*> nearest;
    bool HandleClickDownEvent(engine::PointerEventData&, RayHits hits) override {
        hitCounts.push_back(static_cast<int>(hits.size()));
        nearest.push_back(hits.empty() ? nullptr : hits[0].object());
        return down;
    }
    bool HandleDragEvent(engine::PointerEventData&) override { return drag; }
    bool HandleClickUpEvent(engine::PointerEventData&) override { return up; }
    bool ReleaseSelected() override {
        const bool was = selected;
        selected = false;
        return was;
    }
};

class InputMgrTest : public testing::Test {
protected:
    void SetUp() override {
        world.Start([&](game::HexGameStarter&) {
            cam = testing_support::MakeMapCamera();
            engine::SceneObject::Create("TouchInput")->AddComponent<InputMgr>();
        });
        game::GameMsgMgr::GetInstance().AddListener<game::GameEvent::ClickEvent>(
            game::FGEventDelegate<game::GameEvent::ClickEvent>::Of<&InputMgrTest::OnClick>(this));
        InputMgr::SetPreviewConsumer(&preview);
        InputMgr::SetBuildingConsumer(&registry);
    }
    void OnClick(const Int2& cell) { clicks.push_back(cell); }

    Vec2 ScreenOf(Int2 cell) const {
        return testing_support::ScreenPoint(*cam, game::Hex_MapMgr::Grid2WorldPos(cell));
    }
    void Do(char action, Vec2 p) { testing_support::PointerStep(action, p); }
    Vec3 CamPos() const { return cam->sceneObject().position(); }

    testing_support::HexWorld world;
    engine::Camera* cam = nullptr;
    Consumer preview;
    Consumer registry;
    std::vector<Int2> clicks;
};

TEST_F(InputMgrTest, TapAndDragRules) {
    struct Step {
        char action;
        Int2 cell;
        Vec2 nudge;  // pixels added to the cell's screen point
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Int2> want;
        bool panned;
    };
    const Case cases[] = {
        {"tap", {{'p', {3, 4}, {}}, {'r', {3, 4}, {}}}, {{3, 4}}, false},
        {"tap inside the cell", {{'p', {3, 4}, {-1, 1}}, {'r', {3, 4}, {1, 0}}}, {{3, 4}}, false},
        {"small drag", {{'p', {3, 4}, {}}, {'d', {3, 4}, {2, 0}}, {'r', {3, 4}, {2, 0}}}, {}, true},
        {"release on another cell", {{'p', {3, 4}, {}}, {'r', {3, 5}, {}}}, {}, false},
        {"outside the map", {{'p', {40, 40}, {}}, {'r', {40, 40}, {}}}, {{40, 40}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        const Vec3 before = CamPos();
        for (const Step& s : c.steps)
            Do(s.action, ScreenOf(s.cell) + s.nudge);
        EXPECT_EQ(clicks, c.want);
        EXPECT_EQ(Vec3::Distance(before, CamPos()) > 1e-4f, c.panned);
        EXPECT_EQ(InputMgr::GetInsatnce()->SelectGridIndex, InputMgr::GetInsatnce()->SignPos);
    }
}

TEST_F(InputMgrTest, PreviewFirstThenRegistryWithTheirLayerHits) {
    auto* preBuilding = engine::SceneObject::Create("pre");
    preBuilding->SetLayer(game::SLG_PreBuilding);
    auto* building = engine::SceneObject::Create("b");
    building->SetLayer(game::SLG_Building);
    auto* other = engine::SceneObject::Create("b2");
    other->SetLayer(game::SLG_Building);
    const Vec3 centre = game::Hex_MapMgr::Grid2WorldPos({1, 1});
    for (auto* o : {preBuilding, building, other}) {
        o->SetPosition(centre);
        o->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    }
    other->SetPosition(centre - cam->forward() * 3);  // nearer the camera on the same ray

    Do('p', ScreenOf({1, 1}));
    EXPECT_EQ(preview.hitCounts, std::vector<int>{1});
    EXPECT_EQ(registry.hitCounts, std::vector<int>{2});
    EXPECT_EQ(preview.nearest[0], preBuilding);
    EXPECT_EQ(registry.nearest[0], other);  // nearest first
    Do('r', ScreenOf({1, 1}));
    EXPECT_EQ(clicks, (std::vector<Int2>{{1, 1}}));

    preview.down = true;  // the preview takes the press: the registry is not asked
    Do('p', ScreenOf({1, 1}));
    EXPECT_EQ(registry.hitCounts.size(), 1u);
    preview.down = false;
}

TEST_F(InputMgrTest, AConsumedPressRecordsNoCell) {
    Do('p', ScreenOf({2, 2}));
    Do('r', ScreenOf({2, 2}));
    ASSERT_EQ(clicks.size(), 1u);
    registry.down = true;
    Do('p', ScreenOf({2, 2}));
    Do('r', ScreenOf({2, 2}));  // the registry does not take the release
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(InputMgrTest, ConsumedDragsAndReleasesKeepTheirState) {
    registry.drag = true;
    const Vec3 before = CamPos();
    Do('p', ScreenOf({0, 0}));
    Do('d', ScreenOf({0, 0}) + Vec2{40, 0});
    EXPECT_EQ(CamPos(), before);  // the registry moved its building instead
    EXPECT_FALSE(InputMgr::GetInsatnce()->isPressing);
    Do('r', ScreenOf({0, 0}) + Vec2{40, 0});

    registry.drag = false;
    preview.selected = true;
    Do('p', ScreenOf({0, 0}));
    Do('r', ScreenOf({0, 0}));
    EXPECT_TRUE(clicks.empty());  // the release only cleared the preview's selection
    EXPECT_FALSE(preview.selected);
    EXPECT_TRUE(InputMgr::GetInsatnce()->isPressing);  // kept until the next press
    EXPECT_EQ(InputMgr::GetInsatnce()->SelectGridIndex, (Int2{0, 0}));
}

}  // namespace
