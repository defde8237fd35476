/*
 * Loads small tables written in the tests as text and checks the records, look-ups and log lines
 * that come out. A shared helper puts four header lines before the rows, loads the text into a new
 * table and hands the table over, and the test then reads its records by key. Malformed cells and
 * repeated keys do not fail the load: they leave default values or drop rows, so the expected
 * error texts are compared whole and in order. A log capture has to exist before the load or
 * look-up whose messages it is to hold.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/CsvAnimeEventConfig.h"
#include "game/config/CsvBattleUnitConfig.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvBuildResProduceConfig.h"
#include "game/config/CsvBuildingEventConfig.h"
#include "game/config/CsvGameResConfig.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvMapAreaConfig.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/config/CsvPlayerEventConfig.h"
#include "game/config/CsvTalkConfig.h"
#include "game/config/CsvTalkEventConfig.h"
#include "game/config/CsvTimelineEventCfg.h"
#include "game/config/CsvTimelineResConfig.h"
#include "game/config/CsvUIEventConfig.h"
#include "support/LogCapture.h"

using namespace CsvHelper;
using engine::Int2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::LogCapture;

namespace {

// A table of `columns` columns named c0, c1, ... holding `rows`.
template <class T>
std::unique_ptr<T> Table(int columns, const std::string& rows) {
    // Every column is typed int, even where the rows hold text or lists such as 101|109, and the
    // loads still succeed. Each row must have exactly `columns` cells, so trailing commas in the
    // callers' rows matter.
    std::string names, captions, types;
    for (int i = 0; i < columns; ++i) {
        const std::string sep = i ? "," : "";
        names += sep + "c" + std::to_string(i);
        captions += sep + "列" + std::to_string(i);
        types += sep + "int";
    }
    auto table = T::CreateCsv();
    // The data rows start on the fifth line, after the note, names, captions and types. EXPECT is
    // used because ASSERT returns without a value, which does not compile in a function that
    // returns the table.
    EXPECT_TRUE(table->Load("note\n" + names + "\n" + captions + "\n" + types + "\n" + rows,
                            kDefaultEncoding));
    return table;
}

}  // namespace

TEST(CsvMapInfoConfig, DuplicateCellKeepsFirst) {
    LogCapture cap;
    // The second row repeats cell (3, 4) with GridType 2. It is logged and dropped, so the look-up
    // below still finds GridType 1.
    auto t = Table<CsvMapInfoConfig>(7, "3,4,1,0,1,,a\n3,4,2,0,1,,b\n-1,-2,5,2,3,101|109,\n");
    EXPECT_THAT(cap.Errors(), ElementsAre("地图表有重复的配置字段 x:3 y:4"));
    ASSERT_NE(t->GetData(3, 4), nullptr);
    EXPECT_EQ(t->GetData(3, 4)->GridType, 1);
    const CsvMapData* neg = t->GetData(-1, -2);
    ASSERT_NE(neg, nullptr);
    EXPECT_EQ(neg->GroundStatus, eGroundStatus::FullDirty);
    EXPECT_EQ(neg->CloudStatus, eCloudStatus::HalfMask_Full);
    EXPECT_THAT(neg->SpecificBuildType, ElementsAre(101, 109));
    // Swapping the coordinates must miss: (-1, -2) is in the table, (-2, -1) is not.
    EXPECT_EQ(t->GetData(-2, -1), nullptr);
    EXPECT_EQ(CsvMapInfoConfig::Key(0, -1), -1);
    // With a step of only 2^31 per x these two keys would be equal, since 2147483648 - 1 =
    // 2147483647. A negative y must not run into the cells of the x before it.
    EXPECT_NE(CsvMapInfoConfig::Key(1, -1), CsvMapInfoConfig::Key(0, 0x7fffffff));
    std::vector<int> order;
    for (const auto& [key, cell] : t->GetAllData())
        order.push_back(cell.GridType);
    // Iteration follows the rows and not the coordinates: (3, 4) comes before (-1, -2), and the
    // dropped duplicate leaves no gap.
    EXPECT_THAT(order, ElementsAre(1, 5));
}

TEST(CsvGridEventConfig, EventPairs) {
    auto t = Table<CsvGridEventConfig>(4, "10001,1,1|2,1:1|4:7\n10002,0,,\n10003,0,3,1:2:3|x:5\n");
    const CsvGridEventData* a = t->GetData(10001);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->UseLocalPos);
    EXPECT_THAT(a->Grids, ElementsAre(1, 2));
    ASSERT_EQ(a->EventData.size(), 2u);
    EXPECT_EQ(a->EventData[1].eventType, 4);
    EXPECT_EQ(a->EventData[1].eventParam, 7);
    // An empty event cell gives one entry of -1:-1, not an empty list, so code that walks
    // EventData meets a type of -1.
    const CsvGridEventData* empty = t->GetData(10002);
    ASSERT_EQ(empty->EventData.size(), 1u);
    EXPECT_EQ(empty->EventData[0].eventType, -1);
    EXPECT_EQ(empty->EventData[0].eventParam, -1);
    // The two bad pairs end differently. 1:2:3 has a part too many and keeps the default -1, while
    // x:5 has the right shape, so x reads as 0 and the 5 is kept.
    const CsvGridEventData* bad = t->GetData(10003);
    EXPECT_EQ(bad->EventData[0].eventType, -1);
    EXPECT_EQ(bad->EventData[1].eventType, 0);
    EXPECT_EQ(bad->EventData[1].eventParam, 5);
}

TEST(CsvUIEventConfig, ButtonGroups) {
    // Bars separate the buttons and colons the events of one button. The bar at the end of
    // 10001:10002| therefore adds a second button without events, while a wholly empty cell gives
    // no buttons at all.
    auto t = Table<CsvUIEventConfig>(5, "30001,UI/a,10001:10002|,20001:20002,1\n30002,UI/b,,,0\n");
    const CsvUIEventData* a = t->GetData(30001);
    ASSERT_EQ(a->BtnEvents.size(), 2u);
    EXPECT_THAT(a->BtnEvents[0], ElementsAre(10001, 10002));
    EXPECT_THAT(a->BtnEvents[1], IsEmpty());
    EXPECT_THAT(a->FailEvents, ElementsAre(20001, 20002));
    EXPECT_TRUE(a->IgnoreGridPos);
    EXPECT_THAT(t->GetData(30002)->BtnEvents, IsEmpty());
}

TEST(CsvTalkConfig, MovementAndDuplicates) {
    LogCapture cap;
    auto t = Table<CsvTalkConfig>(
        9, "1,1,7,2,P/a,N/a,100|200|1500|0,,\n1,2,7,0,P/a,N/a,1|2|3,hello,S/x\n1,1,8,0,,,,dup,\n");
    const TalkStepData* move = t->GetData(1, 1);
    ASSERT_NE(move, nullptr);
    // The list 100|200|1500|0 holds x, y, a duration in milliseconds and the delay before the next
    // step, so 1500 becomes 1.5 seconds and z stays 0.
    EXPECT_EQ(move->position, (engine::Vec3{100, 200, 0}));
    EXPECT_FLOAT_EQ(move->duration, 1.5f);
    EXPECT_EQ(move->nextStepDelay, 0.0f);
    EXPECT_EQ(move->ActorId, 7);
    const TalkStepData* line = t->GetData(1, 2);
    // This row has 0 in its fourth cell and a list of three numbers, and none of them reaches the
    // position or the duration.
    EXPECT_EQ(line->position, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(line->duration, 0.0f);
    EXPECT_EQ(line->TalkContent, "hello");
    EXPECT_EQ(t->GetData(2, 1), nullptr);
    // The number in the message is the row counted from zero: the repeated step 1 of talk 1 is the
    // third row, hence 2.
    EXPECT_THAT(cap.Errors(), ElementsAre("聊天表存在重复的步骤, 第[2]条配置"));
}

TEST(CsvTimelineEventCfg, SplitGroupIsDropped) {
    LogCapture cap;
    // Rows of one id must stand together. The row of 8 closes the group of 7, so the later 7,3,60
    // counts as a second group with a used key and is dropped, leaving two events.
    auto t =
        Table<CsvTimelineEventCfg>(5, "7,1,0,1:0,-1\n7,2,30,2:10001,0\n8,1,5,,-1\n7,3,60,,-1\n");
    EXPECT_THAT(cap.Errors(), ElementsAre("TimelineEvent表有重复的配置字段:7"));
    const TimelineEventData* seven = t->GetData(7);
    ASSERT_NE(seven, nullptr);
    ASSERT_EQ(seven->EventList.size(), 2u);
    // The argument is a position from zero and not the step number in the second column: 1 finds
    // the row 7,2,30, and 2 is past the end and gives null.
    EXPECT_EQ(seven->GetTLEventData(1)->StartFrame, 30);
    EXPECT_EQ(seven->GetTLEventData(1)->EventParams, "2:10001");
    EXPECT_EQ(seven->GetTLEventData(2), nullptr);
    EXPECT_EQ(t->GetData(8)->EventList.size(), 1u);
}

TEST(CsvTimelineResConfig, GridPos) {
    LogCapture cap;
    auto t = Table<CsvTimelineResConfig>(4, "60001,TL/a,3:4,1\n60002,TL/b,,0\n60003,TL/c,5,0\n");
    EXPECT_EQ(t->GetData(60001)->GridPos, (Int2{3, 4}));
    EXPECT_TRUE(t->GetData(60001)->NeedDestroy);
    EXPECT_EQ(t->GetData(60002)->GridPos, (Int2{0, 0}));
    // An empty position and a malformed one both end as (0, 0), but only the malformed one is
    // logged, under its id 60003.
    EXPECT_EQ(t->GetData(60003)->GridPos, (Int2{0, 0}));
    EXPECT_THAT(cap.Errors(), ElementsAre("TimelineRes表 GridPos有问题,行数index:60003"));
}

TEST(CsvBuildingEventConfig, GuideCell) {
    auto t = Table<CsvBuildingEventConfig>(
        7, "80001,101,1,0,1,4|7,\n80002,101,1,0,1,4,10001\n80003,109,2,1,0,,\n");
    const CsvBuildingEventData* a = t->GetData(80001);
    EXPECT_TRUE(a->GuideValid);
    EXPECT_TRUE(a->GuideGridValid);
    EXPECT_EQ(a->GuideGrid, (Int2{4, 7}));
    const CsvBuildingEventData* b = t->GetData(80002);
    // A single number is not a cell, so GuideGrid keeps the largest int in both parts. GuideValid
    // is independent of that and stays true here.
    EXPECT_FALSE(b->GuideGridValid);
    EXPECT_EQ(b->GuideGrid, (Int2{2147483647, 2147483647}));
    EXPECT_TRUE(b->GuideValid);
    EXPECT_FALSE(t->GetData(80003)->GuideValid);
    EXPECT_TRUE(t->GetData(80003)->Damaged);
    // The one field the dispatcher may change after loading.
    t->GetData(80001)->GuideValid = false;
    // The second look-up sees the change, so GetData hands out the stored record and not a copy.
    EXPECT_FALSE(t->GetData(80001)->GuideValid);
}

TEST(CsvAnimeAndItemTables, DelayedEvents) {
    auto anime =
        Table<CsvAnimeEventConfig>(5, "20001,FX/a,1500,500:10001|bad|0:10002,1\n20002,FX/b,0,,0\n");
    // Times are milliseconds in the table and seconds in the record: 1500 gives 1.5 and 500 gives
    // 0.5. The entry "bad" keeps its place with event -1, so the entries after it do not move up.
    const CsvAnimeData* a = anime->GetData(20001);
    EXPECT_FLOAT_EQ(a->DestroyTime, 1.5f);
    ASSERT_EQ(a->EventParams.size(), 3u);
    EXPECT_FLOAT_EQ(a->EventParams[0].delayTime, 0.5f);
    EXPECT_EQ(a->EventParams[0].eventId, 10001);
    EXPECT_EQ(a->EventParams[1].delayTime, 0.0f);
    EXPECT_EQ(a->EventParams[1].eventId, -1);
    EXPECT_TRUE(a->EffectGridItem);
    EXPECT_THAT(anime->GetData(20002)->EventParams, IsEmpty());

    auto items = Table<CsvGridItemConfig>(3, "1,Item/a,250:10001\n2,Item/b,\n");
    ASSERT_EQ(items->GetData(1)->EventParams.size(), 1u);
    EXPECT_FLOAT_EQ(items->GetData(1)->EventParams[0].delayTime, 0.25f);
    EXPECT_THAT(items->GetData(2)->EventParams, IsEmpty());
}

TEST(CsvMapAreaAndPlayerTables, Pairs) {
    auto areas = Table<CsvMapAreaConfig>(2, "1,0:0|1:0|5:x|7\n2,\n");
    // 5:x has two parts, so x reads as 0. The lone 7 is no pair and gives the smallest int twice,
    // written as a subtraction because 2147483648 does not fit an int.
    EXPECT_THAT(areas->GetData(1)->Grids, ElementsAre(Int2{0, 0}, Int2{1, 0}, Int2{5, 0},
                                                      Int2{-2147483647 - 1, -2147483647 - 1}));
    EXPECT_THAT(areas->GetData(2)->Grids, IsEmpty());

    auto players = Table<CsvPlayerEventConfig>(2, "70001,2:0|3:1|9\n");
    const auto& pairs = players->GetData(70001)->EventParams;
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].EventType, PlayerEventType::Ground);
    EXPECT_EQ(pairs[1].EventParam, 1);
    // The lone 9 is not taken as a type: the entry stays at type 0 with parameter -1.
    EXPECT_EQ(static_cast<int>(pairs[2].EventType), 0);
    EXPECT_EQ(pairs[2].EventParam, -1);
}

TEST(CsvBuildCostConfig, GroupsEntriesAndLookups) {
    LogCapture cap;
    auto t = Table<CsvBuildCostConfig>(7,
                                       "101,1,,1:50:30|2:10,,Build/a1,10000\n"
                                       "101,2,101:1,1:80:60,1:5,Build/a2,\n"
                                       "102,1,,,,Build/b1,5000\n"
                                       "102,1,,,,Build/dup,5000\n"
                                       "101,3,,,,Build/a3,10000\n");
    // The errors follow the rows: 2:10 lacks its third part, 102 lists level 1 twice, and 101
    // returns after the group of 102 has closed it. That last row is dropped, which is why level 3
    // is missing below.
    EXPECT_THAT(cap.Errors(), ElementsAre("建筑建造信息表_BuildCostCfg 解析BuildCostRes字段失败",
                                          "建筑建造信息表配置有问题: 建筑id:102 等级重复:1",
                                          "建筑建造信息表有重复的配置字段:101"));
    const CsvBuildCostData* a = t->GetData(101);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->CostDatas.Count(), 2u);
    const BuildCostData* one = a->GetDataByLevel(1);
    ASSERT_EQ(one->BuildCostRes.size(), 2u);
    EXPECT_EQ(one->BuildCostRes[0].resType, 1);
    EXPECT_EQ(one->BuildCostRes[0].requireNum, 50);
    EXPECT_EQ(one->BuildCostRes[0].costNum, 30);
    EXPECT_EQ(one->BuildCostRes[1].resType, -1);
    EXPECT_EQ(one->BuildCostRes[1].costNum, 0);
    EXPECT_THAT(one->RelyBuildings, IsEmpty());
    // Scale is stored in ten-thousandths: 10000 gives 1 and 5000 gives 0.5 on all axes. An empty
    // cell gives 0, not 1.
    EXPECT_EQ(one->Scale, (engine::Vec3{1, 1, 1}));
    const BuildCostData* two = a->GetDataByLevel(2);
    EXPECT_EQ(two->Scale, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(two->RelyBuildings[0].buildingId, 101);
    EXPECT_EQ(two->RemoveGainRes[0].gainNum, 5);
    EXPECT_EQ(t->GetData(102)->GetDataByLevel(1)->ResPath, "Build/b1");
    EXPECT_FLOAT_EQ(t->GetData(102)->GetDataByLevel(1)->Scale.x, 0.5f);

    // A new capture starts empty, so the list below holds the two failed look-ups without the
    // load's errors. Both kinds of look-up log their own miss and return null.
    LogCapture misses;
    EXPECT_EQ(a->GetDataByLevel(3), nullptr);
    EXPECT_EQ(t->GetData(555), nullptr);
    EXPECT_THAT(misses.Errors(),
                ElementsAre("建筑建造信息表中101 对应的建筑等级:3 没有配置!!!!!!!!!!!!!",
                            "建筑建造信息表中 没有建筑:555 的配置"));
}

TEST(CsvBuildFixConfig, EmptyCellsAreOneDefaultEntry) {
    auto t = Table<CsvBuildFixConfig>(6, "101,1,,,,10001|10002\n101,2,101:1,1:5:5,Build/broken,\n");
    const BuildFixData* one = t->GetData(101, 1);
    ASSERT_NE(one, nullptr);
    // Unlike the build cost table, where an empty RelyBuildings cell gives an empty list, an empty
    // cell here gives one entry with id -1. Callers cannot use the size to tell whether anything
    // is required.
    ASSERT_EQ(one->FixCostRes.size(), 1u);
    EXPECT_EQ(one->FixCostRes[0].resType, -1);
    ASSERT_EQ(one->RelyBuildings.size(), 1u);
    EXPECT_EQ(one->RelyBuildings[0].buildingId, -1);
    EXPECT_THAT(one->Events, ElementsAre(10001, 10002));
    EXPECT_EQ(t->GetData(101, 2)->ResPath, "Build/broken");
    EXPECT_EQ(t->GetData(101, 3), nullptr);
    EXPECT_EQ(t->GetData(7), nullptr);
}

TEST(CsvBuildBaseConfig, MaxNumByLevelAndLookup) {
    LogCapture cap;
    auto t = Table<CsvBuildBaseConfig>(11, "101,农田,0,3,0,1,1,1:2|2:5|3,7,icon,80001|80002\n");
    const CsvBuildBaseData* d = t->GetData(101);
    ASSERT_NE(d, nullptr);
    // The entries are level:number pairs. The last one, 3, has no number, so it is logged and
    // counts as 0 but keeps its place in the list.
    EXPECT_THAT(d->MaxNumByLevel, ElementsAre(2, 5, 0));
    EXPECT_EQ(d->Name, "农田");
    EXPECT_EQ(d->GridCount, 7);
    EXPECT_TRUE(d->CanDestory);
    EXPECT_FALSE(d->CanBattle);
    EXPECT_THAT(d->DamagedEvents, ElementsAre(80001, 80002));
    // This miss logs the second error expected below, so it has to run before the errors are
    // compared.
    EXPECT_EQ(t->GetData(5), nullptr);
    EXPECT_THAT(cap.Errors(), ElementsAre("建筑基础属性表配置错误  行:101  MaxNumByLevel有问题",
                                          "建筑基础属性表中没有配置建筑id:5"));
}

// A cost is negated when it is taken: one whose negation overflows is refused where it is
// read (the entry keeps its defaults).
TEST(CsvBuildCostConfig, ACostThatCannotBeNegatedIsRefused) {
    LogCapture cap;
    // The two costs sit on either side of the limit: 2147483647 is the largest int, so -2147483647
    // can be negated and -2147483648 cannot.
    auto t = Table<CsvBuildCostConfig>(7, "101,1,,1:5:-2147483648|1:9:-2147483647,,B,10000\n");
    const auto& costs = t->GetData(101)->GetDataByLevel(1)->BuildCostRes;
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_EQ(costs[0].resType, -1);
    EXPECT_EQ(costs[0].costNum, 0);
    EXPECT_EQ(costs[1].costNum, -2147483647);
    EXPECT_THAT(cap.Errors(), ElementsAre("建筑建造信息表_BuildCostCfg BuildCostRes的数量超出范围: "
                                          "1:5:-2147483648"));
}

// A footprint is 1, 3 or 7 cells; anything else would be read as that many cells.
TEST(CsvBuildBaseConfig, GridCountIsOneThreeOrSeven) {
    LogCapture cap;
    auto t = Table<CsvBuildBaseConfig>(11,
                                       "1,a,0,1,0,0,0,1:1,2147483647,,\n2,b,0,1,0,0,0,1:1,0,,\n"
                                       "3,c,0,1,0,0,0,1:1,3,,\n");
    // A refused count falls back to 1 whether it is too large or 0. Only the refusals are logged;
    // the valid 3 loads silently.
    EXPECT_EQ(t->GetData(1)->GridCount, 1);
    EXPECT_EQ(t->GetData(2)->GridCount, 1);
    EXPECT_EQ(t->GetData(3)->GridCount, 3);
    EXPECT_THAT(cap.Errors(),
                ElementsAre("建筑基础属性表配置错误  行:1  GridCount只能是1、3或7: 2147483647",
                            "建筑基础属性表配置错误  行:2  GridCount只能是1、3或7: 0"));
}

TEST(CsvBuildResProduceConfig, Items) {
    LogCapture cap;
    auto t = Table<CsvBuildResProduceConfig>(3, "101,1,1:25:4|\n101,2,2:3\n");
    const auto* one = t->GetData(101)->GetDataByLevel(1);
    ASSERT_EQ(one->size(), 2u);
    EXPECT_EQ((*one)[0].resId, 1);
    // Durations are in tenths here, not thousandths: 25 gives 2.5.
    EXPECT_FLOAT_EQ((*one)[0].duration, 2.5f);
    EXPECT_EQ((*one)[0].count, 4);
    // The bar at the end adds an entry with default values, whose duration is FLT_MAX and not 0.
    EXPECT_EQ((*one)[1].resId, -1);
    EXPECT_EQ((*one)[1].duration, FLT_MAX);
    EXPECT_THAT(cap.Errors(),
                ElementsAre("建筑资源产出表_BuildResProduceCfg 解析ProductResInfo字段失败"));
    EXPECT_EQ(t->GetData(101)->GetDataByLevel(3), nullptr);
    EXPECT_EQ(t->GetData(1), nullptr);
}

TEST(CsvGroupedTables, DuplicateErrors) {
    struct Case {
        // The load is held as a function so that it runs inside the loop, under that case's own
        // capture, and not while the array is being built.
        std::function<void()> load;
        std::vector<std::string> errors;
    };
    // In the grouped tables a key is repeated only when its rows return after another key. A
    // returning group is reported once however many rows it has: 5,2 and 5,3 give one error. The
    // resource and talk event tables hold one row per key, so two neighbouring rows are enough
    // there.
    const Case cases[] = {
        {[] {
             Table<CsvBattleUnitConfig>(
                 6, "1,1,100,10,1.5,3\n1,1,1,1,1,1\n2,1,1,1,1,1\n1,2,1,1,1,1\n");
         },
         {"战斗单位属性表配置有问题: 单位id:1 等级重复:1", "战斗单位属性表有重复的配置字段:1"}},
        {[] { Table<CsvBuildResProduceConfig>(3, "5,1,\n6,1,\n5,2,\n5,3,\n"); },
         {"建筑资源产出表有重复的配置字段:5"}},
        {[] { Table<CsvBuildFixConfig>(6, "5,1,,,,\n5,1,,,,\n6,1,,,,\n5,2,,,,\n"); },
         {"建筑升级信息表配置有问题: 建筑id:5 等级重复:1", "建筑升级信息表有重复的配置字段:5"}},
        {[] { Table<CsvGameResConfig>(3, "1,金币,100\n1,木材,5\n"); },
         {"游戏资源表有重复的配置字段:1"}},
        {[] { Table<CsvTalkEventConfig>(3, "110001,1,\n110001,2,\n"); },
         {"聊天事件表有重复的配置字段:110001"}},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        c.load();
        EXPECT_EQ(cap.Errors(), c.errors);
    }
}

TEST(CsvGameResConfig, RowOrder) {
    auto t = Table<CsvGameResConfig>(3, "3,石头,0\n1,金币,100\n");
    std::vector<int> keys;
    for (const auto& [key, res] : t->GetAllData())
        keys.push_back(key);
    // Iteration keeps the order of the rows, 3 before 1, and does not sort by key.
    EXPECT_THAT(keys, ElementsAre(3, 1));
    EXPECT_EQ(t->GetData(1)->InitialNum, 100);
    EXPECT_EQ(t->GetData(2), nullptr);
}
