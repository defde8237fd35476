/*
 * Drives single map cells through their ground and cloud states and reads back which models,
 * offsets, animations and reports result. The fixture sets up a five-cell map, named templates and
 * a sink that collects reports in stats; a test calls Start first, then changes cells directly and
 * looks at them through Ground and Cloud. Later tests go beyond one cell: a dissolving cloud
 * pushes its neighbour, a grid event plays animator states, and a cleared cloud moves the player
 * marker. Anything timed is advanced with Frames in steps of 0.1 s.
 */
#include "game/hexmap/HexGrid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/GameMsgMgr.h"
#include "game/hexmap/HexEventListener.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/PlayerMgr.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"

namespace {

using CsvHelper::eCloudStatus;
using CsvHelper::eGroundStatus;
using engine::Int2;
using game::Hex_MapMgr;
using game::HexGrid;
using testing::ElementsAre;
using testing_support::HexWorld;
using testing_support::LogCapture;

// Cell type 1: a model per ground state (half and full dirty share one) and per cloud
// state (none for NoMask). The wash animation lasts 0.3 s.
class HexGridTest : public testing::Test {
protected:
    void SetUp() override {
        // A row starts with x, y, cell type, ground state and cloud state. So "1,0,1,2,4" is cell
        // (1, 0) of type 1, fully dirty, under cloud state 4; (2, 2) has type 9, for which there
        // is no resource row.
        world.Map("0,0,1,0,0,,\n1,0,1,2,4,,\n0,1,1,1,1,,\n-1,0,1,0,1,,\n2,2,9,0,0,,\n");
        // After the type come three ground models and then five cloud models, each in the order of
        // its state number. Cloud state 4 thus gives C/HalfNo, and the empty field is state 1,
        // NoMask.
        world.GridRes("1,G/Clean,G/Dirty,G/Dirty,C/Full,,C/Event,C/HalfFull,C/HalfNo,,,,\n");
        for (const char* path :
             {"G/Clean", "G/Dirty", "C/Full", "C/Event", "C/HalfFull", "C/HalfNo"})
            world.Template(path, std::string("{\"name\": \"") + path + "\"}");
        world.Template("Fx/Wash", R"({"name": "Wash", "children": [{"name": "Tl",
            "components": [{"kind": "Director", "fields": {"duration": 0.3}}]}]})");
        // Reports are kept as "name payload" in the order they arrive, so a test can compare the
        // whole list at once.
        game::HexMapStat::Bind({}, [this](TovoGame::StatEvent event, const std::string& p) {
            const std::string n(TovoGame::StatEventName(event));
            stats.push_back(n + " " + p);
        });
    }
    // With animations both grid prefabs use the same wash template; without them the paths are
    // left as they are. Clearing stats last drops whatever the start itself reported, so a test
    // sees just its own changes.
    void Start(bool withAnimations) {
        world.Start([&](game::HexGameStarter& s) {
            if (withAnimations) s.PrefabClearGrid.path = s.PrefabWashGrid.path = "Fx/Wash";
        });
        stats.clear();
    }
    // The result is null for a cell without a map row, and the helpers below use it unchecked:
    // pass them cells from SetUp.
    HexGrid* Cell(Int2 pos) { return Hex_MapMgr::GetInstance().GetGridByGridId(pos); }
    // "-" stands for no model, which lets a missing object be compared like any name.
    std::string Ground(Int2 pos) {
        auto* g = Cell(pos)->GroundGo.Get();
        return g ? g->name() : "-";
    }
    std::string Cloud(Int2 pos) {
        auto* c = Cell(pos)->CloudGo.Get();
        return c ? c->name() : "-";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::FrameLoop::RunFrame(0.1f);
    }

    HexWorld world;
    std::vector<std::string> stats;
};

TEST_F(HexGridTest, BuildsModelsOnTheirLayersAndPlaces) {
    Start(false);
    HexGrid* cell = Cell({1, 0});
    EXPECT_EQ(Ground({1, 0}), "G/Dirty(Clone)");
    EXPECT_EQ(cell->GroundGo->layer(), 19);
    // The model's own height equals the cell's random GroundOffset, so the check holds whatever
    // value was drawn.
    EXPECT_FLOAT_EQ(cell->GroundGo->localPosition().y, cell->GroundOffset);
    EXPECT_EQ(Cloud({1, 0}), "C/HalfNo(Clone)");
    EXPECT_EQ(cell->CloudRoot->name(), "CloudRoot");
    EXPECT_EQ(Cloud({0, 1}), "-");  // no model for NoMask
    EXPECT_EQ(cell->curCloudRes, "C/HalfNo");
    // A cell type without a resource row shows nothing.
    EXPECT_EQ(Ground({2, 2}), "-");
    EXPECT_EQ(Cloud({2, 2}), "-");
}

TEST_F(HexGridTest, GroundOffsetsComeFromTheSeededSource) {
    // The lambda is defined before Start but looks its cell up when called, by which time the map
    // exists. Seeding again on each call makes every run begin from the same point of the random
    // sequence.
    auto offsets = [this](uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<float> out;
        HexGrid* cell = Cell({0, 0});
        for (int i = 0; i < 300; ++i) {
            // Each call draws a new offset, which gives 300 samples from a single cell.
            cell->OnGridPosChanged();
            out.push_back(cell->GroundOffset);
        }
        return out;
    };
    Start(false);
    const auto first = offsets(5);
    EXPECT_EQ(offsets(5), first);
    EXPECT_NE(offsets(6), first);
    const std::set<float> seen(first.begin(), first.end());
    // Comparing sets demands that all five values turn up and no sixth one does. The positive
    // small step is 0.051, not the mirror image of -0.05.
    EXPECT_EQ(seen, (std::set<float>{-0.1f, -0.05f, 0.0f, 0.051f, 0.1f}));
    // A third of 300 is about 100, so 60 leaves room for chance, while an even draw over five
    // values would average just 60.
    EXPECT_GT(std::count(first.begin(), first.end(), 0.0f), 60);  // a third stay at 0
}

TEST_F(HexGridTest, CloudStateMachine) {
    Start(false);
    HexGrid* covered = Cell({0, 0});
    covered->ChangeCloudStatus(static_cast<int>(eCloudStatus::HalfMask_Event));
    EXPECT_EQ(Cloud({0, 0}), "C/Event(Clone)");
    // Going from the full cloud to the event cloud is not reported; only reaching NoMask is.
    EXPECT_TRUE(stats.empty());
    covered->ChangeCloudStatus(static_cast<int>(eCloudStatus::NoMask));
    EXPECT_EQ(Cloud({0, 0}), "-");
    // Repeating the final state must not report it again, hence the single entry expected at the
    // end.
    covered->ChangeCloudStatus(static_cast<int>(eCloudStatus::NoMask));
    covered->ChangeCloudStatus(static_cast<int>(eCloudStatus::FullMask));  // NoMask is final
    EXPECT_EQ(covered->CloudStatus, eCloudStatus::NoMask);
    EXPECT_THAT(stats, ElementsAre("CLOUD_CLEAR_X_Y {\"pos\":[0, 0]}"));
}

TEST_F(HexGridTest, GroundStateMachineWithoutAnimations) {
    Start(false);
    HexGrid* cell = Cell({0, 0});
    cell->ChangeGroundStatus(static_cast<int>(eGroundStatus::FullDirty));
    EXPECT_EQ(Ground({0, 0}), "G/Dirty(Clone)");
    // Making the ground dirtier sends no report; the greening event belongs to the step back to
    // Normal.
    EXPECT_TRUE(stats.empty());
    // Half and fully dirty share a model: switching keeps the object.
    const engine::SceneObject* model = cell->GroundGo.Get();
    cell->ChangeGroundStatus(static_cast<int>(eGroundStatus::HalfDirty));
    // The pointer is compared, not the name, since a rebuilt model would carry the same name and
    // go unnoticed.
    EXPECT_EQ(cell->GroundGo.Get(), model);
    cell->ChangeGroundStatus(static_cast<int>(eGroundStatus::Normal));
    EXPECT_EQ(Ground({0, 0}), "G/Clean(Clone)");
    // With no wash template set, the clean model is there as soon as the call returns, with no
    // frame run.
    EXPECT_FALSE(cell->PlayingAnimation);
    EXPECT_THAT(stats, ElementsAre("GREENING_X_Y {\"pos\":[0, 0]}"));
}

TEST_F(HexGridTest, CleanerGroundWaitsForItsAnimation) {
    Start(true);
    HexGrid* cell = Cell({1, 0});
    cell->ChangeGroundStatus(static_cast<int>(eGroundStatus::Normal));
    // The report goes out when the state changes, before the animation has run, so it does not
    // depend on the animation ending.
    EXPECT_THAT(stats, ElementsAre("GREENING_X_Y {\"pos\":[1, 0]}"));
    EXPECT_TRUE(cell->PlayingAnimation);
    EXPECT_EQ(Ground({1, 0}), "G/Dirty(Clone)");  // the old model stays meanwhile
    ASSERT_NE(cell->sceneObject().Find("Wash(Clone)"), nullptr);
    // Taps are ignored while it plays.
    LogCapture log;
    game::GameMsgMgr::GetInstance().DispatchEvent<game::GameEvent::ClickEvent>(Int2{1, 0});
    EXPECT_TRUE(log.Infos().empty());
    // Five frames are 0.5 s, well past the 0.3 s wash. By then the model is swapped, the flag that
    // blocks taps is down and the effect object is gone.
    Frames(5);
    EXPECT_FALSE(cell->PlayingAnimation);
    EXPECT_EQ(Ground({1, 0}), "G/Clean(Clone)");
    EXPECT_EQ(cell->sceneObject().Find("Wash(Clone)"), nullptr);
}

TEST_F(HexGridTest, ShakeRestartsFromTheBase) {
    Start(false);
    HexGrid* cell = Cell({1, 0});
    const engine::Vec3 base = cell->CalcCloudLocalPos();
    EXPECT_NEAR(base.y, cell->CloudHeight, 1e-4f);
    // The push is 10 long, yet the carrier may move at most 0.2 from its base: the vector gives
    // the direction, not the distance.
    cell->PlayShakeCloud({10, 0, 0});
    Frames(1);
    const engine::Vec3 mid = cell->CloudRoot->localPosition();
    EXPECT_GT(mid.x, base.x);
    EXPECT_LE(mid.x, base.x + 0.2f + 1e-4f);
    cell->PlayShakeCloud({0, 0, -1});  // the first stops where it is
    // The second call puts the carrier back on its base at once, before any frame. Without that,
    // the offset left by the first shake would be carried into the second.
    EXPECT_EQ(cell->CloudRoot->localPosition(), base);
    Frames(6);
    EXPECT_NEAR(cell->CloudRoot->localPosition().z, base.z, 1e-4f);
    // The first shake ran along x and the second along z. That x is back too shows that the
    // interrupted shake no longer moves the carrier.
    EXPECT_NEAR(cell->CloudRoot->localPosition().x, base.x, 1e-4f);
    // A cell without a cloud carrier does nothing.
    Cell({2, 2})->PlayShakeCloud({1, 0, 0});
}

TEST_F(HexGridTest, DissolvingCloudShakesTheNeighboursAway) {
    Start(false);
    // Of the neighbours of (0, 0) only (1, 0) has a cloud carrier; the others, and those
    // off the map, are passed over.
    Hex_MapMgr::GetInstance().OnGridCloudDissolve({0, 0});
    Frames(1);
    HexGrid* east = Cell({1, 0});
    // (1, 0) lies east of (0, 0), so being pushed away from the dissolving cell means a larger x.
    EXPECT_GT(east->CloudRoot->localPosition().x, east->CalcCloudLocalPos().x);
    EXPECT_EQ(Cell({0, 1})->CloudRoot.Get(), nullptr);
}

TEST_F(HexGridTest, AnimatorListenerPlaysEveryMatchingEntry) {
    world.Start();
    engine::Animator* animator = nullptr;
    {
        engine::ObjectLifecycle::BuildScope build;
        auto* model = engine::SceneObject::Create("Model");
        auto* listener = model->AddComponent<game::HexEventListener>();
        // Event 100001 has two entries. They play in list order, Jump and then Land, so Land is
        // the state that remains.
        listener->DataList = {{100001, "Jump"}, {100002, "Wave"}, {100001, "Land"}};
        // The animator sits on a child of the listener's object, so the listener has to look below
        // itself to find it.
        animator = engine::SceneObject::Create("Body", model)->AddComponent<engine::Animator>();
        for (const char* state : {"Jump", "Wave", "Land"})
            animator->states.push_back(engine::AnimatorState{state, 1, false, {}});
    }
    Frames(1);  // Start registers the listener
    game::GridEventMgr::GetInstance().DoEvent({0, 0}, 100001);
    EXPECT_EQ(animator->currentState(), "Land");
    game::GridEventMgr::GetInstance().DoEvent({0, 0}, 100002);
    EXPECT_EQ(animator->currentState(), "Wave");
}

TEST_F(HexGridTest, MarkerGoesBesideACleanedCloud) {
    Start(false);
    engine::SceneObject* marker = game::PlayerMgr::GetInstance().Player();
    ASSERT_NE(marker, nullptr);
    engine::Animator* animator = nullptr;
    {
        engine::ObjectLifecycle::BuildScope build;
        animator = engine::SceneObject::Create("Body", marker)->AddComponent<engine::Animator>();
        for (const char* state : {"idle", "shoot"})
            animator->states.push_back(engine::AnimatorState{state, 1, false, {}});
    }
    // Neighbours of (0, 0): (0, 1) cleared and half dirty, (-1, 0) cleared and clean; (0, 1)
    // has the lower index.
    Cell({0, 0})->ChangeCloudStatus(static_cast<int>(eCloudStatus::NoMask));
    // The marker stands halfway between the two centres, (0, 0) and (2.4, 4.1569), at about x 1.2
    // and z 2.08.
    const engine::Vec3 want =
        (Hex_MapMgr::Grid2WorldPos({0, 0}) + Hex_MapMgr::Grid2WorldPos({0, 1})) * 0.5f;
    EXPECT_NEAR(marker->position().x, want.x, 1e-4f);
    EXPECT_NEAR(marker->position().z, want.z, 1e-4f);
    const engine::Vec3 f = marker->forward();  // south-west, toward (0, 0)
    // The way from (0, 1) to (0, 0) is (-2.4, -4.1569) with length 4.8, which scales to (-0.5,
    // -0.866).
    EXPECT_NEAR(f.x, -0.5f, 1e-4f);
    EXPECT_NEAR(f.z, -0.866f, 1e-3f);
    EXPECT_EQ(animator->currentState(), "shoot");

    // No neighbour at all: the marker stays.
    const engine::Vec3 before = marker->position();
    Cell({2, 2})->ChangeCloudStatus(static_cast<int>(eCloudStatus::NoMask));
    EXPECT_EQ(marker->position(), before);
}

}  // namespace
