#include "game/config/CsvManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvGameResConfig.h"
#include "game/config/CsvGridResConfig.h"
#include "game/config/CsvMapInfoConfig.h"
#include "support/LogCapture.h"
#include "support/TempPackage.h"

using namespace CsvHelper;
using testing::ElementsAre;
using testing_support::LogCapture;
using testing_support::TempPackage;

TEST(CsvManager, PathsFollowTheTypes) {
    auto& m = CsvManager::GetInstance();
    EXPECT_EQ(m.CsvPaths[0], "CsvConfig/BuildConfig/战斗单位属性表_BattleUnitCfg");
    EXPECT_EQ(m.CsvPaths[8], "CsvConfig/MapConfig/地图表_MapInfoCfg");
    EXPECT_EQ(m.CsvPaths[20], "CsvConfig/GuideConfig/聊天事件表_TalkEventConfig");
    // Holds only while nothing in this process has called Init on the shared instance.
    EXPECT_EQ(m.GetCsv<CsvMapInfoConfig>(eCsvType::MapInfoConfig), nullptr);  // before Init
    EXPECT_EQ(CsvManager::TypeByName("TalkConfig"), 19);
    EXPECT_EQ(CsvManager::TypeName(eCsvType::PanelEventCfg), "PanelEventCfg");
}

TEST(CsvManager, InitLoadsEveryTableAndSkipsMissingOnes) {
    TempPackage dir;
    // Four heading lines come before the data: a note, two rows of names and the column types.
    const std::string header = "note\na,b,c\nA,B,C\nint,string,int\n";
    dir.Write("CsvConfig/BuildConfig/游戏资源表_GameResCfg.csv",
              header + "1,金币,100\n2,木材,20\n");
    // The fourth cell of the data row, 3, is the maximum level expected for building 101 below.
    dir.Write("CsvConfig/BuildConfig/建筑基础属性表_BuildBaseCfg.csv",
              "n\na,b,c,d,e,f,g,h,i,j,k\nA,B,C,D,E,F,G,H,I,J,K\nint\n101,Farm,0,3,0,0,0,1:1,1,,\n");
    dir.MakeCurrent();
    LogCapture cap;
    auto& m = CsvManager::GetInstance();
    m.Init();
    for (int i = 0; i < kCsvTypeCount; ++i)
        EXPECT_NE(m.allCsvMaps[static_cast<size_t>(i)], nullptr);
    // 19 tables are missing: one line each, and loading went on.
    EXPECT_EQ(cap.Errors().size(), 19u);
    // The first error belongs to type 0, whose path has index 0.
    EXPECT_EQ(
        cap.Errors()[0],
        "Package: resource path 'CsvConfig/BuildConfig/战斗单位属性表_BattleUnitCfg' names no file "
        "in the package");
    const auto* res = m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->GetData(2)->InitialNum, 20);
    // Asking for a slot with the wrong table class gives null, not a miscast pointer. The
    // GridResConfig table is non-null although its file is missing, and CsvEnd has no table.
    EXPECT_EQ(m.GetCsv<CsvGridResConfig>(eCsvType::MapInfoConfig), nullptr);
    EXPECT_NE(m.GetCsv<CsvGridResConfig>(eCsvType::GridResConfig), nullptr);
    EXPECT_EQ(m.GetCsv<CsvGridResConfig>(eCsvType::CsvEnd), nullptr);

    EXPECT_EQ(m.GetBuildMaxLevel(101), 3);
    // A fresh capture keeps the 19 loading errors out of the exact match on the failed look-up.
    LogCapture miss;
    EXPECT_EQ(m.GetBuildMaxLevel(7), -1);
    EXPECT_THAT(miss.Errors(), ElementsAre("建筑基础属性表中没有配置建筑id:7"));
}

// Managers keep record pointers across hex-game starts: a second Init must leave every
// record held (with a TableHold) readable (AddressSanitizer sees any read of a freed one),
// and free a replaced table once nothing holds it.
TEST(CsvManager, SecondInitKeepsHeldRecords) {
    TempPackage dir;
    const std::string header = "note\na,b,c\nA,B,C\nint,string,int\n";
    const std::string path = "CsvConfig/BuildConfig/游戏资源表_GameResCfg.csv";
    dir.Write(path, header + "1,金币,100\n2,木材,20\n");
    dir.MakeCurrent();
    LogCapture cap;
    auto& m = CsvManager::GetInstance();
    m.Init();
    const auto* table = m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig);
    const CsvGameResData* held = table->GetData(2);
    ASSERT_NE(held, nullptr);
    TableHold hold = m.Hold(eCsvType::GameResConfig);
    EXPECT_EQ(hold.get(), table);

    // The same text: the table and its records stay as they are.
    const size_t retired = m.RetiredCount();
    m.Init();
    EXPECT_EQ(m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig), table);
    EXPECT_EQ(m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig)->GetData(2), held);
    EXPECT_EQ(m.RetiredCount(), retired);

    // Changed text: a new table with the new records; the held one is still readable.
    dir.Write(path, header + "1,金币,100\n2,木材,35\n");
    m.Init();
    const auto* now = m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig);
    EXPECT_NE(now, table);
    EXPECT_EQ(now->GetData(2)->InitialNum, 35);
    EXPECT_EQ(held->InitialNum, 20);
    EXPECT_EQ(m.RetiredCount(), retired + 1);

    // Without a package every table starts empty; the held record still reads.
    engine::Package::SetCurrent(nullptr);
    m.Init();
    EXPECT_EQ(m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig)->GetData(2), nullptr);
    EXPECT_EQ(held->InitialNum, 20);
    // Only the held table is left of those replaced, and it goes with its hold.
    EXPECT_EQ(m.RetiredCount(), retired + 1);
    std::weak_ptr<const CsvExWrapper> watch = hold;
    hold.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(m.RetiredCount(), retired);
}

TEST(CsvManager, WithoutAPackageTablesStayEmpty) {
    LogCapture cap;
    CsvManager::GetInstance().Init();
    // One error for each of the 21 table types, with indexes 0 to 20.
    EXPECT_EQ(cap.Errors().size(), 21u);
    EXPECT_EQ(
        CsvManager::GetInstance().GetCsv<CsvGameResConfig>(eCsvType::GameResConfig)->GetData(1),
        nullptr);
}

TEST(CsvManager, Str2Vector2) {
    // The smallest int marks text that is no pair. It is written as a subtraction because
    // 2147483648 does not fit in an int.
    constexpr engine::Int2 kNone{-2147483647 - 1, -2147483647 - 1};
    struct Case {
        const char* text;
        engine::Int2 want;
    };
    // Exactly two parts are required, so "5" and "1:2:3" give kNone. A part that is no number
    // reads as 0, as in "5:x", and blanks around a number are ignored.
    const Case cases[] = {{"3:4", {3, 4}}, {"5:x", {5, 0}},  {"5", kNone},
                          {"", kNone},     {"1:2:3", kNone}, {" -1 : 2", {-1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvManager::Str2Vector2(c.text), c.want);
    }
}
