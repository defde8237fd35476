/*
 * Covers the hex map from its geometry up to taps on a running map. The HexLattice tests call
 * static functions that turn cells into plane positions, positions into cells, and corners into
 * footprints, and they need no world. MapTest fills tables with ten cells, starts a world and
 * checks look-ups, building rules, occupancy, click handling and screen picking. Its tests call
 * world.Start themselves, so that some can hook in before or during the start. The last test
 * starts on an empty map table.
 */
#include "game/hexmap/Hex_MapMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvManager.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/GameMsgMgr.h"
#include "game/hexmap/GridItemBase.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/HexMapStat.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"
#include "support/MapCamera.h"

namespace {

using engine::Int2;
using engine::Vec3;
using game::Hex_MapMgr;
using game::HexGameStarter;
using testing::ElementsAre;
using testing_support::HexWorld;
using testing_support::LogCapture;

// R reaches from the centre to a corner and r to the middle of an edge. Neighbouring centres are
// 2r = 4.8 apart, so r is 2.4 and R about 2.771; rows are 1.5R = 4.1569 apart.
const float R = HexGameStarter::OuterRadius;
const float r = HexGameStarter::InnerRadius;

// The tolerance of 1e-3 is needed because the expected values are written with four decimals at
// most.
void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST(HexLattice, CellCentres) {
    struct Case {
        Int2 cell;
        Vec3 want;
    };
    // A step in x moves 4.8 east; a step in y moves 2.4 east and 4.1569 north. For (-3, -2) that
    // is 4.8 * (-3 - 1) = -19.2 and 2 * -4.1569 = -8.3138.
    const Case cases[] = {{{0, 0}, {0, 0, 0}},
                          {{1, 0}, {4.8f, 0, 0}},
                          {{0, 1}, {2.4f, 0, 4.1569f}},
                          {{-1, 1}, {-2.4f, 0, 4.1569f}},
                          {{-3, -2}, {-19.2f, 0, -8.3138f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell);
        ExpectNear(Hex_MapMgr::Grid2WorldPos(c.cell), c.want);
    }
}

TEST(HexLattice, PlanePosToCell) {
    struct Case {
        Vec3 point;
        Int2 want;
    };
    // The north-east edge falls from (0, R) to (r, R/2), so at x = 0.5 it lies about 0.29 below R.
    // R - 0.5 is therefore inside (0, 0), and R - 0.1 is already in (0, 1). Points exactly on an
    // edge need a fixed owner, or a tap there could belong to two cells or none.
    const Case cases[] = {
        {{0, 0, R - 0.01f}, {0, 0}},                  // just below corner 0
        {{0.5f, 0, R - 0.5f}, {0, 0}},                //
        {{0.5f, 0, R - 0.1f}, {0, 1}},                // above the north-east edge
        {{-0.5f, 0, R - 0.1f}, {-1, 1}},              // above the north-west edge
        {{r - 0.01f, 0, 0}, {0, 0}},                  //
        {{r + 0.01f, 0, 0}, {1, 0}},                  //
        {{r, 0, 0}, {1, 0}},                          // on a vertical edge: the cell to the east
        {{0, 0, R}, {0, 1}},                          // corner 0, where (0,0), (0,1), (-1,1) meet
        {{0, 0, -R}, {0, 0}},                         // corner 3: on slanted edges, the cell north
        {{-r, 0, -R / 2}, {0, 0}},                    // corner 2
        {{-0.01f, 0, 0}, {0, 0}},                     // just west of the origin
        {{-r - 0.01f, 0, 0}, {-1, 0}},                //
        {{-7.2f, 0, -4.1569f}, {-1, -1}},             // a negative centre
        {{-2.4f, 0, -4.1569f - R + 0.05f}, {0, -1}},  // just above its corner 3
        {{-2.5f, 0, -4.1569f - R - 0.05f}, {0, -2}},
        {{-2.3f, 0, -4.1569f - R - 0.05f}, {1, -2}},
        // What a camera of NaN size casts: a cell far off any map, no cast of NaN.
        {{std::nanf(""), 0, 0}, {-100000000, -100000000}},
        {{0, 0, std::nanf("")}, {-100000000, -100000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(Hex_MapMgr::GetGridPosByPlanePos(c.point), c.want);
    }
}

// The runner takes any int cell: the lattice neither overflows on the way to the plane nor
// on the way back (points beyond the last cell map to the last cell).
TEST(HexLattice, ExtremeCellsStayInRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // x comes to about 4.8 * 1.5 * 2^31, or 1.5e10. Adding half of y to x in int would overflow
    // before the scaling.
    const Vec3 far = Hex_MapMgr::Grid2WorldPos({kMax, kMax});
    EXPECT_GT(far.x, 1e10f);
    EXPECT_GT(far.z, 1e9f);
    EXPECT_LT(Hex_MapMgr::Grid2WorldPos({kMin, kMin}).x, -1e10f);
    // 1e30 is far beyond the last row, so y has to stop at the int limit; converting such a float
    // to int directly is undefined.
    EXPECT_EQ(Hex_MapMgr::GetGridPosByPlanePos({1e30f, 0, 1e30f}).y, kMax);
    EXPECT_EQ(Hex_MapMgr::GetGridPosByPlanePos({-1e30f, 0, -1e30f}).y, kMin);
    // Near 1e10 floats are 1024 apart, some 200 cells, so an exact round trip cannot be asked for.
    // Staying below half of the minimum shows that the value kept its sign and size.
    const Int2 back = Hex_MapMgr::GetGridPosByPlanePos(Hex_MapMgr::Grid2WorldPos({kMin, 0}));
    EXPECT_LT(back.x, kMin / 2);
}

TEST(HexLattice, CentresAndCornersMapBack) {
    for (int y = -30; y <= 30; ++y) {
        for (int x = -30; x <= 30; ++x) {
            const Int2 cell{x, y};
            const Vec3 centre = Hex_MapMgr::Grid2WorldPos(cell);
            // ASSERT stops at the first bad cell; with 61 * 61 cells and six corners each, one
            // mistake would otherwise flood the output.
            ASSERT_EQ(Hex_MapMgr::GetGridPosByPlanePos(centre), cell);
            // A little inside each corner stays in the cell, and the corner is the nearest.
            for (int k = 0; k < 6; ++k) {
                const Vec3 corner = Hex_MapMgr::GetGridVertexPos(cell, k);
                // The point lies nine tenths of the way out. The corner itself would not do, as
                // three cells meet there and just one of them owns it.
                const Vec3 inside = Vec3::Lerp(centre, corner, 0.9f);
                ASSERT_EQ(Hex_MapMgr::GetGridPosByPlanePos(inside), cell) << cell << " " << k;
                ASSERT_EQ(Hex_MapMgr::GetNearestIndex(inside, cell), k) << cell << " " << k;
            }
        }
    }
}

TEST(HexLattice, NearestCorner) {
    struct Case {
        Vec3 d;
        int want;
    };
    // Corners count from 0 in the north by way of the west: 1 north-west, 2 south-west, 3 south, 4
    // south-east, 5 north-east. The last three cases are ties: with no z offset the southern
    // corner wins, and the centre itself gives 2.
    const Case cases[] = {{{0, 0, 1}, 0},  {{-1, 0, 0.1f}, 1}, {{-1, 0, -0.1f}, 2},
                          {{0, 0, -1}, 3}, {{1, 0, -0.1f}, 4}, {{1, 0, 0.1f}, 5},
                          {{0, 0, 0}, 2},  {{1, 0, 0}, 4},     {{-1, 0, 0}, 2}};
    const Int2 cell{3, -2};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d);
        // The offsets are applied around (3, -2), not the origin, so a result that forgot to
        // subtract the cell's centre would fail.
        EXPECT_EQ(Hex_MapMgr::GetNearestIndex(Hex_MapMgr::Grid2WorldPos(cell) + c.d, cell), c.want);
    }
}

TEST(HexLattice, FootprintsForEveryCorner) {
    const Int2 a{5, 5};
    // Three cells share one corner. For an even corner these are the anchor and its two northern
    // neighbours, which meet at corner 0; otherwise they are the two southern ones, which meet at
    // corner 3.
    const std::vector<Int2> at0 = {{5, 5}, {5, 6}, {4, 6}};
    const std::vector<Int2> at3 = {{5, 5}, {5, 4}, {6, 4}};
    // -1 is included as the value for no corner; it falls in with the odd ones and gives the
    // southern footprint.
    for (int corner = -1; corner <= 5; ++corner) {
        SCOPED_TRACE(corner);
        std::vector<Int2> three, seven;
        for (int i = 0; i < 3; ++i)
            three.push_back(Hex_MapMgr::GetAroundGridPos(a, i, 3, corner));
        for (int i = 0; i < 7; ++i)
            seven.push_back(Hex_MapMgr::GetAroundGridPos(a, i, 7, corner));
        const bool even = corner == 0 || corner == 2 || corner == 4;
        EXPECT_EQ(three, even ? at0 : at3);
        // Seven cells are the anchor and its whole ring, starting in the east and going round by
        // the north. The corner makes no difference to them.
        EXPECT_EQ(seven,
                  (std::vector<Int2>{{5, 5}, {6, 5}, {5, 6}, {4, 6}, {4, 5}, {5, 4}, {6, 4}}));
        EXPECT_EQ(Hex_MapMgr::GetAroundGridPos(a, 0, 1, corner), a);
        EXPECT_EQ(Hex_MapMgr::FootprintCorner(corner), even ? 0 : 3);
    }
    // Indices outside the footprint, and other counts, give the anchor.
    EXPECT_EQ(Hex_MapMgr::GetAroundGridPos(a, 3, 3, 0), a);
    EXPECT_EQ(Hex_MapMgr::GetAroundGridPos(a, 7, 7, 0), a);
    EXPECT_EQ(Hex_MapMgr::GetAroundGridPos(a, -1, 7, 0), a);
    EXPECT_EQ(Hex_MapMgr::GetAroundGridPos(a, 1, 2, 0), a);
    EXPECT_EQ(Hex_MapMgr::GetAroundGridPos(a, 1, 1, 0), a);
}

TEST(HexLattice, CornerPositions) {
    ExpectNear(Hex_MapMgr::GetGridVertexPos({0, 0}, 0), {0, 0, R});
    ExpectNear(Hex_MapMgr::GetGridVertexPos({0, 0}, 1), {-r, 0, R / 2});
    ExpectNear(Hex_MapMgr::GetGridVertexPos({1, 0}, 4), {4.8f + r, 0, -R / 2});
    // Indices outside 0 to 5 give the cell's centre instead of a corner.
    ExpectNear(Hex_MapMgr::GetGridVertexPos({1, 0}, 6), {4.8f, 0, 0});
    ExpectNear(Hex_MapMgr::GetGridVertexPos({1, 0}, -1), {4.8f, 0, 0});
}

// A 3 x 3 map around (0, 0) with one spare cell far east, cell type 1 with tap events.
class MapTest : public testing::Test {
protected:
    void SetUp() override {
        // The fields are x, y, type, ground, cloud and the buildings allowed. (-1, 0) is half and
        // (1, 0) fully dirty, (-1, 1) has an event cloud and (0, 1) a full one. "5|7" limits a
        // cell to those two buildings; an empty field sets no limit.
        world.Map(
            "-1,-1,1,0,1,,\n0,-1,1,0,1,,\n1,-1,1,0,1,,\n"
            "-1,0,1,1,1,,\n0,0,1,0,1,,\n1,0,1,2,1,,\n"
            "-1,1,1,0,2,,\n0,1,1,0,0,5|7,\n1,1,1,0,1,7,\n"
            "4,0,1,0,1,,\n");
        // The last three fields list the events for tapping half dirty ground, fully dirty ground
        // and an event cloud, with "|" between ids.
        world.GridRes("1,,,,,,,,,,10001|10002,10003,10004|10005\n");
        world.Items("1,GridItem/Chest,\n");
        world.Template("GridItem/Chest", "{\"name\": \"Chest\"}");
    }
    Hex_MapMgr& Map() { return Hex_MapMgr::GetInstance(); }

    HexWorld world;
};

TEST_F(MapTest, BuildsEveryRowAndAnswersLookUps) {
    world.Start();
    EXPECT_EQ(Map().minX, -1);
    // The spare cell (4, 0) stretches the bounds to 4, which leaves (2, 0) inside them without a
    // row. Look-ups must treat such gaps like cells outside.
    EXPECT_EQ(Map().maxX, 4);
    EXPECT_EQ(Map().minY, -1);
    EXPECT_EQ(Map().maxY, 1);
    game::HexGrid* grid = Map().GetGridByGridId({1, 0});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GridPos, (Int2{1, 0}));
    EXPECT_EQ(grid->GroundStatus, CsvHelper::eGroundStatus::FullDirty);
    ExpectNear(grid->sceneObject().position(), {4.8f, 0, 0});
    EXPECT_EQ(grid->sceneObject().parent()->name(), "GridRoot");
    EXPECT_EQ(Map().GetGridByGridId({2, 0}), nullptr);   // inside the bounds, no row
    EXPECT_EQ(Map().GetGridByGridId({-2, 0}), nullptr);  // outside
    EXPECT_EQ(Map().GetGridByGridId({0, 5}), nullptr);
    EXPECT_EQ(Map().GetActorByGridPos({9, 9}), nullptr);
    // A cell that does not exist has height 0, so callers need not check for it first.
    EXPECT_FLOAT_EQ(Map().GetGridHeight({9, 9}), 0);
    EXPECT_FLOAT_EQ(Map().GetGridHeight({1, 0}), grid->GroundOffset);
}

TEST_F(MapTest, Buildability) {
    world.Start();
    struct Case {
        Int2 cell;
        int building;
        bool want;
    };
    const Case cases[] = {
        {{0, 0}, 3, true},    // clear, clean, free, no restriction
        {{-1, 0}, 3, false},  // half dirty
        {{-1, 1}, 3, false},  // cloud
        {{0, 1}, 5, false},   // restricted to 5 and 7, but under a full cloud
        {{1, 1}, 7, true},    // restricted to 7
        {{1, 1}, 5, false},   //
        {{2, 0}, 3, false},   // no row
        {{7, 7}, 3, false},   // outside
    };
    for (const auto& c : cases)
        EXPECT_EQ(Map().CheckCanBuildTarget(c.cell, c.building), c.want) << c.cell << c.building;

    const auto* item =
        CsvHelper::CsvManager::GetInstance()
            .GetCsv<CsvHelper::CsvGridItemConfig>(CsvHelper::eCsvType::GridItemConfig)
            ->GetData(1);
    // (0, 0) passed the table above, so the item is the one thing that can make it fail now.
    Map().LoadItem({0, 0}, item);
    EXPECT_FALSE(Map().CheckCanBuildTarget({0, 0}, 3));  // occupied
    const auto& list = Map().GetBuildInfoByVertex({0, -1}, 1, 3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ((Int2{list[0].posX, list[0].posY}), (Int2{0, -1}));
    EXPECT_EQ((Int2{list[1].posX, list[1].posY}), (Int2{1, -1}));
    EXPECT_EQ((Int2{list[2].posX, list[2].posY}), (Int2{0, 0}));
    EXPECT_TRUE(list[0].canBuild);
    // (0, 0) holds the chest. Each entry has its own verdict, so one blocked cell leaves the
    // others buildable.
    EXPECT_FALSE(list[2].canBuild);
    const auto& even = Map().GetBuildInfoByVertex({0, -1}, 2, 3);
    EXPECT_EQ((Int2{even[1].posX, even[1].posY}), (Int2{-1, 0}));
    // (-1, 0) is half dirty, so it is refused because of its ground and not because something
    // stands there.
    EXPECT_FALSE(even[1].canBuild);
}

TEST_F(MapTest, OccupancyAndRefusedFootprints) {
    world.Start();
    const auto* item =
        CsvHelper::CsvManager::GetInstance()
            .GetCsv<CsvHelper::CsvGridItemConfig>(CsvHelper::eCsvType::GridItemConfig)
            ->GetData(1);
    Map().LoadItem({1, -1}, item);
    auto* placed = dynamic_cast<game::GridItemBase*>(Map().GetActorByGridPos({1, -1}));
    ASSERT_NE(placed, nullptr);
    ExpectNear(placed->sceneObject().position(), Hex_MapMgr::Grid2WorldPos({1, -1}));
    Map().LoadItem({1, -1}, item);  // occupied: the first stays
    // The count matters as well as the look-up: a second actor could be listed even if the cell
    // still pointed to the first.
    EXPECT_EQ(Map().AllActors().size(), 1u);

    // A footprint reaching off the map is refused whole.
    auto* stray = engine::SceneObject::Create("Stray")->AddComponent<game::GridItemBase>();
    // AddActorToGrid takes the cell from the actor, so GridPos has to be set before the call.
    stray->GridPos = {2, 0};
    LogCapture log;
    Map().AddActorToGrid(stray);
    EXPECT_THAT(log.Errors(),
                ElementsAre("AddActorToGrid: cell (2, 0) of Stray is not on the map; not placed"));
    EXPECT_EQ(Map().AllActors().size(), 1u);

    Map().RemoveActor(placed);
    EXPECT_EQ(Map().GetActorByGridPos({1, -1}), nullptr);

    // An item asked for off the map leaves nothing behind.
    LogCapture offMap;
    Map().LoadItem({2, 0}, item);
    EXPECT_EQ(offMap.Errors().size(), 1u);
    // A frame runs before the search. None of the three loads in this test may leave a chest under
    // GridRoot: not the removed one, the refused second one or the one off the map.
    engine::FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(engine::SceneManager::Find("GridRoot/Chest(Clone)"), nullptr);
    EXPECT_TRUE(Map().AllActors().empty());
}

TEST_F(MapTest, TapsRunTheCellTypesEvents) {
    std::vector<std::string> stats;
    // The sink writes to a local vector by reference, so stats has to outlive every dispatch in
    // this test.
    game::HexMapStat::Bind({}, [&](TovoGame::StatEvent event, const std::string& p) {
        const std::string n(TovoGame::StatEventName(event));
        stats.push_back(n + " " + p);
    });
    world.Start();
    auto& bus = game::GameMsgMgr::GetInstance();
    struct Case {
        Int2 cell;
        bool ground, cloud;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {{-1, 0}, true, true, {"位置:(-1, 0) 执行:10001", "位置:(-1, 0) 执行:10002"}},
        {{1, 0}, true, true, {"位置:(1, 0) 执行:10003"}},
        {{0, 0}, true, true, {}},  // clean ground
        {{-1, 1}, true, true, {"位置:(-1, 1) 执行:10004", "位置:(-1, 1) 执行:10005"}},
        {{0, 1}, true, true, {}},    // full cloud
        {{2, 0}, true, true, {}},    // no cell
        {{-1, 0}, false, true, {}},  // ground taps off
        {{-1, 1}, true, false, {}},  // cloud taps off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell);
        // The two switches live on the map manager and keep their value, so each case sets both
        // and does not inherit them from the one before.
        Map().GroundEventEnable = c.ground;
        Map().CloudEventEnable = c.cloud;
        stats.clear();
        LogCapture log;
        bus.DispatchEvent<game::GameEvent::ClickEvent>(c.cell);
        EXPECT_EQ(log.Infos(), c.runs);
        // The click report belongs to event clouds alone. The full cloud over (0, 1) sends none,
        // and neither does the event cloud while cloud taps are off.
        const bool cloudTap = c.cell == Int2{-1, 1} && c.cloud;
        EXPECT_EQ(stats, cloudTap ? std::vector<std::string>{"CLOUD_CLICK_X_Y {\"pos\":[-1, 1]}"}
                                  : std::vector<std::string>{});
    }
    // An animating cell ignores taps.
    Map().GroundEventEnable = true;
    // The same tap ran 10003 in the table above, so silence here can come only from the flag.
    Map().GetGridByGridId({1, 0})->PlayingAnimation = true;
    LogCapture log;
    bus.DispatchEvent<game::GameEvent::ClickEvent>(Int2{1, 0});
    EXPECT_TRUE(log.Infos().empty());
}

TEST_F(MapTest, TapOnAnItemPicksItEvenUnderACloud) {
    world.Start();
    const auto* item =
        CsvHelper::CsvManager::GetInstance()
            .GetCsv<CsvHelper::CsvGridItemConfig>(CsvHelper::eCsvType::GridItemConfig)
            ->GetData(1);
    // (-1, 1) lies under the event cloud whose tap runs 10004 and 10005 in the test before. The
    // item has to take the tap ahead of it.
    Map().LoadItem({-1, 1}, item);
    LogCapture log;
    game::GameMsgMgr::GetInstance().DispatchEvent<game::GameEvent::ClickEvent>(Int2{-1, 1});
    EXPECT_TRUE(log.Infos().empty());  // the cloud's events did not run
    // Without a pick animation the item is picked up at once.
    EXPECT_EQ(Map().GetActorByGridPos({-1, 1}), nullptr);
}

TEST_F(MapTest, ScreenPointsToCells) {
    engine::Camera* camera = nullptr;
    // The camera is made inside the callback so that it exists while the world starts; the pointer
    // is used only after that.
    world.Start([&](game::HexGameStarter&) { camera = testing_support::MakeMapCamera(30); });
    for (Int2 cell : {Int2{0, 0}, Int2{1, -1}, Int2{-1, 1}, Int2{4, 0}}) {
        // Each centre is projected to the screen and picked again, so the two directions must
        // agree with each other and no pixel values are written down.
        const Vec3 s = camera->WorldToScreenPoint(Hex_MapMgr::Grid2WorldPos(cell));
        EXPECT_EQ(Map().GetIndexByScreenPos({s.x, s.y}), cell);
    }
}

// This test does without the fixture, whose SetUp would fill the map table.
TEST(MapEmpty, EmptyMapTableIsReported) {
    HexWorld world;
    world.Map("");
    // The capture begins before the start, because the error is logged during it.
    LogCapture log;
    world.Start();
    EXPECT_THAT(log.Errors(), testing::Contains("地图数据有问题!!!!!!!!!!!!!!!!!!!!!!!"));
    // With no rows there are no usable bounds, yet look-ups still have to answer null and false.
    EXPECT_EQ(Hex_MapMgr::GetInstance().GetGridByGridId({0, 0}), nullptr);
    EXPECT_FALSE(Hex_MapMgr::GetInstance().CheckCanBuildTarget({0, 0}, 1));
}

}  // namespace
