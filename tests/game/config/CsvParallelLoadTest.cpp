#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/TableDump.h"
#include "game/config/CsvGameResConfig.h"
#include "game/config/CsvManager.h"
#include "support/LogCapture.h"
#include "support/TempPackage.h"

using namespace CsvHelper;
using testing_support::LogCapture;
using testing_support::TempPackage;

namespace {

namespace fs = std::filesystem;

struct LoadThreads {
    explicit LoadThreads(int n) { CsvManager::SetLoadThreads(n); }
    ~LoadThreads() { CsvManager::SetLoadThreads(0); }
};

// What a load shows: every log line in order, and every table's records as dumped.
struct Seen {
    std::vector<std::string> log;
    std::vector<std::string> tables;
};

Seen Observe(const CsvManager& m, const LogCapture& cap) {
    Seen seen;
    for (const auto& message : cap.messages)
        seen.log.push_back(std::string(engine::LogLevelName(message.level)) + " " + message.text);
    for (int i = 0; i < kCsvTypeCount; ++i) {
        app::JsonOut out;
        app::TableDump::Write(out, static_cast<eCsvType>(i), m);
        seen.tables.push_back(out.Text());
    }
    return seen;
}

// The default package with larger map and grid event tables, bad cells and duplicate keys
// in both, a table that fails its row-count check, an unpaired quote and a missing table.
void WriteFaultyPackage(TempPackage& dir) {
    fs::copy(fs::path(GREENHEX_SOURCE_DIR) / "content/CsvConfig", dir.Root() / "CsvConfig",
             fs::copy_options::recursive);
    const fs::path config = dir.Root() / "CsvConfig";
    std::ofstream map(config / "MapConfig/地图表_MapInfoCfg.csv", std::ios::app | std::ios::binary);
    for (int i = 0; i < 3000; ++i)
        map << 50 + i % 60 << "," << i / 60 << ",1,0,1," << (i % 5 ? "" : "101|x|7") << ",\n";
    map << "-3,-6,1,0,1,,\n50,0,2,0,1,,\n";
    std::ofstream events(config / "MapConfig/格子事件表_GridEventCfg.csv",
                         std::ios::app | std::ios::binary);
    for (int i = 0; i < 3000; ++i)
        events << 20000 + i << ",1,1|2,1:1|bad\n";
    events << "10001,1,1,1:1\n20005,0,1,2:0\n";
    std::ofstream(config / "BuildConfig/游戏资源表_GameResCfg.csv", std::ios::app)
        << "9,石头,1,2\n";
    std::ofstream(config / "GuideConfig/聊天表_TalkConfig.csv", std::ios::app)
        << "99,1,1,0,a,b,,,\"open,x\n";
    fs::remove(config / "MapConfig/音效事件表_SoundEventCfg.csv");
    dir.MakeCurrent();
}

}  // namespace

// Loading on several threads must look exactly like loading on one: the same records in
// every table and the same log lines in the same order, whether by Init or LoadTables.
TEST(CsvParallelLoad, SeveralThreadsLoadAsOneDoes) {
    TempPackage dir;
    WriteFaultyPackage(dir);
    auto& m = CsvManager::GetInstance();
    auto load = [&](int threads, bool init) {
        m.CreateTables();
        LoadThreads use(threads);
        LogCapture cap;
        if (init)
            m.Init();
        else
            m.LoadTables();
        return Observe(m, cap);
    };
    const Seen one = load(1, true);
    // The faults did reach the log, from several tables.
    const auto has = [&](const std::string& line) {
        return std::find(one.log.begin(), one.log.end(), line) != one.log.end();
    };
    EXPECT_TRUE(has("error 地图表有重复的配置字段 x:-3 y:-6"));
    EXPECT_TRUE(has("error 格子事件表有重复的配置字段:10001"));
    EXPECT_TRUE(
        has("warning "
            "Csv文件检测到行列不匹配，检测是否使用了英文逗号','，如果使用了，请改成中文逗号'，'"));
    EXPECT_TRUE(has("error 字符串双引号不成对!!"));
    EXPECT_GE(one.log.size(), 9u);
    for (const bool init : {true, false}) {
        for (const int threads : {2, 4, 8}) {
            SCOPED_TRACE(testing::Message()
                         << threads << " threads, " << (init ? "Init" : "LoadTables"));
            const Seen many = load(threads, init);
            EXPECT_EQ(many.log, one.log);
            for (int i = 0; i < kCsvTypeCount; ++i)
                EXPECT_EQ(many.tables[static_cast<size_t>(i)], one.tables[static_cast<size_t>(i)])
                    << CsvManager::TypeName(static_cast<eCsvType>(i));
        }
    }
}

// A second Init on several threads keeps unchanged tables and their records, and rebuilds
// a changed one while the held table stays readable.
TEST(CsvParallelLoad, SecondInitOnSeveralThreadsKeepsUnchangedTables) {
    TempPackage dir;
    WriteFaultyPackage(dir);
    LoadThreads use(4);
    LogCapture cap;
    auto& m = CsvManager::GetInstance();
    m.CreateTables();
    m.Init();
    std::vector<const CsvExWrapper*> before;
    for (int i = 0; i < kCsvTypeCount; ++i)
        before.push_back(m.GetCsvBase(static_cast<eCsvType>(i)));
    const auto* res = m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig);
    const TableHold hold = m.Hold(eCsvType::GameResConfig);
    dir.Write("CsvConfig/BuildConfig/游戏资源表_GameResCfg.csv",
              "n\nIndex,ResName,InitialNum\nA,B,C\nint,string,int\n1,金币,5\n");
    m.Init();
    for (int i = 0; i < kCsvTypeCount; ++i) {
        const auto type = static_cast<eCsvType>(i);
        if (type == eCsvType::GameResConfig)
            EXPECT_NE(m.GetCsvBase(type), before[static_cast<size_t>(i)]);
        else
            EXPECT_EQ(m.GetCsvBase(type), before[static_cast<size_t>(i)])
                << CsvManager::TypeName(type);
    }
    EXPECT_EQ(m.GetCsv<CsvGameResConfig>(eCsvType::GameResConfig)->GetData(1)->InitialNum, 5);
    EXPECT_EQ(res->GetData(1), nullptr);  // the old one failed its check; still readable
}

// Tables load side by side only when their text is large enough for threads to pay; a count
// that is set holds for any size.
TEST(CsvParallelLoad, ThreadsOnlyForLargeTables) {
    const int threads = CsvManager::LoadThreads();
    EXPECT_EQ(CsvManager::LoadThreadsFor(10 * 1024), 1);
    EXPECT_EQ(CsvManager::LoadThreadsFor(4 * 1024 * 1024), threads);
    LoadThreads use(3);
    EXPECT_EQ(CsvManager::LoadThreadsFor(10 * 1024), 3);
}
