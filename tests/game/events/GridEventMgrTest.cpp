#include "game/events/GridEventMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/buildings/BuildMgr.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/hexmap/GridItemBase.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/PlayerMgr.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"

namespace {

using CsvHelper::eCloudStatus;
using CsvHelper::eGroundStatus;
using engine::Int2;
using game::GridEventMgr;
using game::Hex_MapMgr;
using testing::ElementsAre;
using testing_support::HexWorld;
using testing_support::LogCapture;

// Cells (4..6, 4..6) under full clouds on dirty ground, except (6, 5), which is missing.
class GridEventTest : public testing::Test {
protected:
    void SetUp() override {
        std::string map;
        for (int y = 4; y <= 6; ++y)
            for (int x = 4; x <= 6; ++x)
                if (!(x == 6 && y == 5))
                    map += std::to_string(x) + "," + std::to_string(y) + ",1,2,0,,\n";
        world.Map(map);
        world.GridRes("1,,,,,,,,,,,,\n");
        world.Areas("1,0:0|1:0\n2,4:4|5:4|6:4\n3,1:1\n4,0:0\n");
        world.GridEvents(
            "10001,1,1,1:1\n"          // clear the clouds of the cell and its east neighbour
            "10002,0,2,4:7\n"          // item 7 asked for three times
            "10003,1,4,5:10004|2:1\n"  // depth first: 10004 runs before the wash
            "10004,1,3,2:0\n"          // cleans the north-east neighbour
            "10005,1,1,5:10005\n"      // runs itself, and at its east neighbour
            "10006,1,4,4:99\n"         // an item without a row
            "10007,1,3,3:0\n"          // shakes the north-east neighbour
            "10008,1,1,1:1|9:9|2:0\n"  // an unknown action type between two
            "10009,0,2|2,2:1\n");      // an area listed twice
        world.Items("7,GridItem/Seed,\n");
        world.Template("GridItem/Seed", "{\"name\": \"Seed\"}");
        world.PlayerEvents("70001,2:0|3:1\n70002,1:0|5:0\n70003,4:90\n");
        game::HexMapStat::Bind({}, [this](TovoGame::StatEvent event, const std::string& p) {
            const std::string n(TovoGame::StatEventName(event));
            stats.push_back(n + (p.empty() ? "" : " " + p));
        });
        world.Start();
        stats.clear();
    }
    game::HexGrid* Cell(Int2 pos) { return Hex_MapMgr::GetInstance().GetGridByGridId(pos); }
    void Do(Int2 pos, int id) { GridEventMgr::GetInstance().DoEvent(pos, id); }

    HexWorld world;
    std::vector<std::string> stats;
};

TEST_F(GridEventTest, RangesPickTheHandler) {
    struct Case {
        int id;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {120001, {"音效事件表没有事件:120001  请检查配表"}},
        {110001, {"聊天事件表没有事件:110001  请检查配表"}},
        {100001, {}},  // animator: no listener
        {90001, {"执行界面事件失败,配置未找到:90001"}},
        {80001, {}},  // building event without a row: silent
        {70099, {}},  // player event without a row: silent
        {60001, {"Timeline资源表没有timeline:60001"}},
        {40000, {}},  // between the UI-event and timeline ranges
        {30001, {"UI事件表没有事件:30001  请检查配表"}},
        {20001, {"动画事件表没有事件:20001  请检查配表"}},
        {10099, {}},  // cell action without a row: silent
        {9999, {}},
        {130000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LogCapture log;
        // Position (2, 3) has no cell on this map, so these cases test the choice of handler and
        // not an effect on the ground.
        Do({2, 3}, c.id);
        // The position line is logged first, even for ids outside the known ranges such as 9999.
        // The check must be fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(log.Infos().empty());
        EXPECT_EQ(log.Infos().front(), "位置:(2, 3) 执行:" + std::to_string(c.id));
        EXPECT_EQ(log.Errors(), c.errors);
    }
    // The statistics hook hears every event.
    stats.clear();
    Do({0, 0}, 10024);
    Do({0, 0}, 30104);
    Do({0, 0}, 10025);
    EXPECT_THAT(stats, ElementsAre("GUIDE_GREENING_1", "GUIDE_HALFPOLLUTION_1"));
}

TEST_F(GridEventTest, LocalAreasSkipCellsOffTheMap) {
    // Area 1 is the cell itself and its east neighbour. From (5, 5) that neighbour is (6, 5),
    // which does not exist, so one cell is cleared and one statistic sent.
    Do({5, 5}, 10001);
    EXPECT_EQ(Cell({5, 5})->CloudStatus, eCloudStatus::NoMask);
    Do({4, 4}, 10001);
    EXPECT_EQ(Cell({4, 4})->CloudStatus, eCloudStatus::NoMask);
    EXPECT_EQ(Cell({5, 4})->CloudStatus, eCloudStatus::NoMask);
    EXPECT_EQ(Cell({4, 5})->CloudStatus, eCloudStatus::FullMask);
    EXPECT_THAT(stats,
                ElementsAre("CLOUD_CLEAR_X_Y {\"pos\":[5, 5]}", "CLOUD_CLEAR_X_Y {\"pos\":[4, 4]}",
                            "CLOUD_CLEAR_X_Y {\"pos\":[5, 4]}"));
    // No cell at the event's own position: nothing.
    Do({6, 5}, 10001);
    Do({0, 0}, 10001);
    EXPECT_EQ(Cell({4, 6})->CloudStatus, eCloudStatus::FullMask);
}

TEST_F(GridEventTest, ItemsGoToTheEventsOwnCell) {
    // Area 2 lists three cells, yet one actor appears, and at the event's position instead of at a
    // listed cell.
    Do({5, 6}, 10002);  // area of three absolute cells; the item lands at (5, 6)
    const auto actors = Hex_MapMgr::GetInstance().AllActors();
    ASSERT_EQ(actors.size(), 1u);
    EXPECT_EQ(actors[0]->GridPos, (Int2{5, 6}));
    EXPECT_EQ(dynamic_cast<game::GridItemBase*>(actors[0])->Config()->Index, 7);

    LogCapture log;
    Do({4, 4}, 10006);
    EXPECT_THAT(log.Errors(), ElementsAre("格子物品表没有物品:99  请检查配表 (grid event 10006)"));
    // The count is still the one item from the first event, so the failed one left no actor
    // behind.
    EXPECT_EQ(Hex_MapMgr::GetInstance().AllActors().size(), 1u);
}

TEST_F(GridEventTest, TriggeredEventsRunDepthFirst) {
    LogCapture log;
    Do({4, 4}, 10003);
    // The triggered event inherits the position of the one that runs it, so both lines show (4,
    // 4).
    EXPECT_THAT(log.Infos(), ElementsAre("位置:(4, 4) 执行:10003", "位置:(4, 4) 执行:10004"));
    // 10004 adds the offset (1, 1) to (4, 4) and cleans (5, 5). Then 10003 goes on with its second
    // pair, 2:1, which leaves (4, 4) half dirty.
    EXPECT_EQ(Cell({5, 5})->GroundStatus, eGroundStatus::Normal);  // by 10004, first
    EXPECT_EQ(Cell({4, 4})->GroundStatus, eGroundStatus::HalfDirty);
    // Only the full cleaning is reported; the half-dirty wash of (4, 4) sends no statistic.
    EXPECT_THAT(stats, ElementsAre("GREENING_X_Y {\"pos\":[5, 5]}"));
}

TEST_F(GridEventTest, AnEventRunningItselfAtItsCellIsACycleAndIsCut) {
    LogCapture log;
    Do({4, 4}, 10005);
    // It runs itself at its cell (a cycle) and at its east neighbour (not one), up to the
    // edge of the map.
    EXPECT_THAT(log.Infos(), ElementsAre("位置:(4, 4) 执行:10005", "位置:(5, 4) 执行:10005",
                                         "位置:(6, 4) 执行:10005"));
    const auto cycle = [](const char* cell) {
        return std::string("grid event 10005 at ") + cell +
               " runs inside itself: the events trigger one another in a cycle; this call is "
               "skipped";
    };
    EXPECT_THAT(log.Errors(), ElementsAre(cycle("(4, 4)"), cycle("(5, 4)"), cycle("(6, 4)")));
    // The game goes on.
    Do({4, 4}, 10001);
    EXPECT_EQ(Cell({4, 4})->CloudStatus, eCloudStatus::NoMask);
}

// Events 11000.. each run the next: a chain without a cycle runs to its end, and the
// events after it in the first one's row still run; beyond the depth limit it is cut.
class GridEventChainTest : public GridEventTest {
protected:
    void Chain(int length) {
        std::string rows = "10001,1,1,1:1\n10900,1,4,5:11000|1:1\n";  // then clears its cell
        for (int i = 0; i < length; ++i)
            rows += std::to_string(11000 + i) +
                    (i + 1 < length ? ",1,4,5:" + std::to_string(11001 + i) : ",1,3,2:0") + "\n";
        world.GridEvents(rows);
        world.Start();
    }
};

TEST_F(GridEventChainTest, ALongChainWithoutACycleRunsToItsEnd) {
    Chain(71);
    LogCapture log;
    Do({4, 4}, 10900);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    EXPECT_EQ(log.Infos().size(), 72u);
    EXPECT_EQ(Cell({5, 5})->GroundStatus, eGroundStatus::Normal);  // the chain's last event
    EXPECT_EQ(Cell({4, 4})->CloudStatus, eCloudStatus::NoMask);    // and the one beside it
}

TEST_F(GridEventChainTest, AChainBeyondTheDepthLimitIsCutAndSaysSo) {
    Chain(GridEventMgr::kMaxDepth + 5);
    LogCapture log;
    Do({4, 4}, 10900);
    EXPECT_THAT(log.Errors(),
                ElementsAre("grid event " + std::to_string(11000 + GridEventMgr::kMaxDepth - 1) +
                            " at (4, 4) would run " + std::to_string(GridEventMgr::kMaxDepth) +
                            " events deep: the chain is cut there, with the events still "
                            "running"));
    EXPECT_EQ(Cell({5, 5})->GroundStatus, eGroundStatus::FullDirty);
    Do({4, 4}, 10001);  // the game goes on
    EXPECT_EQ(Cell({4, 4})->CloudStatus, eCloudStatus::NoMask);
}

TEST_F(GridEventTest, PairsRunPerEntryAndUnknownTypesAreSkipped) {
    Do({4, 4}, 10008);
    EXPECT_EQ(Cell({4, 4})->CloudStatus, eCloudStatus::NoMask);
    // The cleaning pair stands behind the unknown type 9, so this shows that the list is continued
    // and not abandoned.
    EXPECT_EQ(Cell({4, 4})->GroundStatus, eGroundStatus::Normal);
    EXPECT_EQ(Cell({5, 4})->GroundStatus, eGroundStatus::Normal);
    stats.clear();
    Do({4, 4}, 10009);  // each cell of the twice-listed area is handled twice
    // The second pass over the cell does not take it a step further: parameter 1 sets half dirty,
    // it does not count down.
    EXPECT_EQ(Cell({6, 4})->GroundStatus, eGroundStatus::HalfDirty);
    EXPECT_TRUE(stats.empty());
}

TEST_F(GridEventTest, PlayerEvents) {
    Do({0, 0}, 70001);
    // The pairs are switch:value. In 70001, 2:0 turns ground events off and 3:1 leaves cloud
    // events on.
    EXPECT_FALSE(Hex_MapMgr::GetInstance().GroundEventEnable);
    EXPECT_TRUE(Hex_MapMgr::GetInstance().CloudEventEnable);
    Do({0, 0}, 70002);
    // In 70002, 1:0 hides the player object and 5:0 turns off the events of damaged buildings.
    EXPECT_FALSE(game::PlayerMgr::GetInstance().Player()->activeSelf());
    EXPECT_FALSE(game::BuildMgr::GetInstance().DamagedEventEnable);
    Do({2, 3}, 70003);
    const engine::SceneObject* marker = game::PlayerMgr::GetInstance().Player();
    // The expected point matches a spacing of 4.8 with rows shifted by half a cell: x = 4.8 * (2 +
    // 3 / 2) = 16.8 and z = 4.8 * 0.8660 * 3 = 12.4708. The 90 of the pair 4:90 is the turn about
    // y.
    EXPECT_NEAR(marker->position().x, 16.8f, 1e-3f);
    EXPECT_NEAR(marker->position().z, 12.4708f, 1e-3f);
    EXPECT_NEAR(marker->localEulerAngles().y, 90, 1e-3f);
}

}  // namespace
