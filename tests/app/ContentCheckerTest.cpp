/*
 * Runs the check command in process on the default package and on damaged copies of it, and
 * compares the printed lines. The untouched package must give nothing but the summary; the other
 * tests seed faults into a temporary copy, run the check once and look for each fault on its own
 * line. Rows are appended before the check, and the line number that comes back is what the later
 * expectation uses. Errors make the exit status 1, while warnings alone leave it 0.
 */
#include "app/ContentChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "support/TempPackage.h"

using testing::HasSubstr;
using testing_support::TempPackage;

namespace fs = std::filesystem;

namespace {

// The outcome of one check: its exit status and its standard output split into lines, the summary
// last.
struct CheckRun {
    int status = 0;
    std::vector<std::string> lines;
};

// Text on the error stream is discarded, so a test sees only the status and standard output.
CheckRun Check(const fs::path& package) {
    std::ostringstream out, err;
    CheckRun run;
    run.status = app::Main({"check", "--package", package.string()}, out, err);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

// A copy of the default package to seed faults into.
class SeededPackage {
public:
    // Copies the whole content folder, so a test can change tables freely without touching the
    // source tree.
    SeededPackage() {
        fs::copy(std::string(GREENHEX_SOURCE_DIR) + "/content", dir.Root(),
                 fs::copy_options::recursive);
    }
    /// Appends a row to a table and returns its line number.
    int Append(const std::string& table, const std::string& row) {
        // The table is named without ".csv" and relative to CsvConfig. The file must end with a
        // line break, or the new row would join the last line and the returned number would be one
        // too high.
        const fs::path file = dir.Root() / "CsvConfig" / (table + ".csv");
        std::ifstream in(file);
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        // Rows only go to the end, so numbers returned by earlier calls stay valid when more rows
        // are added to the same table.
        std::ofstream(file, std::ios::app) << row << "\n";
        return lines + 1;
    }
    TempPackage dir;
};

}  // namespace

TEST(ContentChecker, DefaultPackageHasNoProblem) {
    const CheckRun run = Check(std::string(GREENHEX_SOURCE_DIR) + "/content");
    EXPECT_EQ(run.status, 0);
    // ElementsAre demands exactly this one line, so any new warning in the default package fails
    // the test.
    EXPECT_THAT(run.lines, testing::ElementsAre("0 errors, 0 warnings"));
}

TEST(ContentChecker, FindsEverySeededFault) {
    SeededPackage p;
    const std::string base = "BuildConfig/建筑基础属性表_BuildBaseCfg";
    const std::string cost = "BuildConfig/建筑建造信息表_BuildCostCfg";
    const std::string produce = "BuildConfig/建筑资源产出表_BuildResProduceCfg";
    const std::string fix = "BuildConfig/建筑修复信息表_BuildFixCfg";
    const std::string res = "BuildConfig/游戏资源表_GameResCfg";
    const std::string gridRes = "MapConfig/地块属性表_GridResCfg";
    const std::string map = "MapConfig/地图表_MapInfoCfg";
    const std::string events = "MapConfig/格子事件表_GridEventCfg";
    const std::string building = "MapConfig/建筑事件表_BuildingEventCfg";
    const std::string panel = "MapConfig/界面事件表_PanelEventCfg";
    const std::string talkEvents = "GuideConfig/聊天事件表_TalkEventConfig";

    p.dir.Write("CsvConfig/BuildConfig/战斗单位属性表_BattleUnitCfg.csv",
                "note\nIndex,Index,MaxHP\n单位,等级,生命\nint,int,int\n1,1,100\n");
    // Four cells in a table of three columns.
    const int ragged = p.Append(produce, "109,3,3:150:2,extra");
    const int duplicate = p.Append(res, "1,金币,5");
    // The cost "1:50" has two parts where the rows of this table use three, as in 1:10:10, so the
    // field cannot be parsed.
    const int malformed = p.Append(cost, "109,3,,1:50,,Building/Tower/Tower_Lv2,10000");
    // Event 20099 falls within the numbers of animation effects but has no row there, whereas
    // 45000 in the next row belongs to no range at all. The two must give different messages.
    const int noRow = p.Append(gridRes, "3,GridRes/Ground/Grass_Normal,,,,,,,,,,,20099");
    const int noRange = p.Append(talkEvents, "110093,1,45000");
    const int noArea = p.Append(events, "10090,0,99,1:1");
    const int noItem = p.Append(events, "10091,1,1,4:9");
    const int noType = p.Append(map, "-4,-3,7,0,0,,");
    const int noBuilding = p.Append(map, "-4,-2,1,0,0,105,");
    // Building 101 exists but its MaxLevel is 3, so asking for level 4 tests the level and not the
    // building.
    const int noLevel = p.Append(building, "80005,101,4,0,0,,");
    const int noResource = p.Append(fix, "109,3,,9:1:1,,");
    const int noTalk = p.Append(talkEvents, "110094,7,");
    const int noPath = p.Append(panel, "90004,UIPrefab/Missing,0");
    (void)base;

    const CheckRun run = Check(p.dir.Root());
    EXPECT_EQ(run.status, 1);
    // Wants both parts in the same line: table, line number and kind at its start, and the text
    // anywhere after them. Finding them in two different lines does not count.
    auto expect = [&](const std::string& table, int line, const char* kind,
                      const std::string& text) {
        const std::string head =
            "CsvConfig/" + table + ".csv:" + std::to_string(line) + ": " + kind + ": ";
        const bool found =
            std::any_of(run.lines.begin(), run.lines.end(), [&](const std::string& l) {
                return l.rfind(head, 0) == 0 && l.find(text) != std::string::npos;
            });
        EXPECT_TRUE(found) << "missing: " << head << text;
    };
    expect("BuildConfig/战斗单位属性表_BattleUnitCfg", 2, "error", "第0列Index和第1列Index重复");
    expect("BuildConfig/战斗单位属性表_BattleUnitCfg", 2, "error",
           "表头第一行重复！读取失败!Index,Index,MaxHP");
    expect("BuildConfig/战斗单位属性表_BattleUnitCfg", 2, "error", "the table loads no records");
    expect(produce, 5, "warning", "第0行：列数3，内容:101、1、1:100:5、");
    expect(produce, ragged, "warning", "行列不匹配，第5行：列数4");
    expect(produce, ragged, "error", "different cell counts");
    expect(res, duplicate, "error", "游戏资源表有重复的配置字段:1");
    expect(cost, malformed, "error", "建筑建造信息表_BuildCostCfg 解析BuildCostRes字段失败");
    expect(
        gridRes, noRow, "error",
        "CloudEvents: grid event 20099 (animation effect) has no row in 动画事件表_AnimeEventCfg");
    expect(talkEvents, noRange, "error", "EndEvents: grid event 45000 lies in no event range");
    expect(events, noArea, "error", "Grids: map area 99 is not in 格子区域表_MapAreaCfg");
    expect(events, noItem, "error", "EventData: grid item 9 is not in 格子物品表_GridItemCfg");
    expect(map, noType, "error", "GridType: grid type 7 is not in 地块属性表_GridResCfg");
    expect(map, noBuilding, "error",
           "SpecificBuildType: building type 105 is not in 建筑基础属性表_BuildBaseCfg");
    expect(building, noLevel, "error", "BuildingID: building 101 has no level 4 (MaxLevel 3");
    expect(fix, noResource, "error",
           "UpLevelCostRes: resource type 9 is not in 游戏资源表_GameResCfg");
    expect(talkEvents, noTalk, "error", "TalkId: talk 7 has no steps in 聊天表_TalkConfig");
    expect(panel, noPath, "error",
           "ResPath: resource path 'UIPrefab/Missing' names no file in the package");
    // The totals are left open, since one seeded row can cause more than one line.
    EXPECT_THAT(run.lines.back(), HasSubstr(" errors, "));
}

TEST(ContentChecker, WholeFileFaults) {
    SeededPackage p;
    fs::remove(p.dir.Root() / "settings.json");
    fs::remove(p.dir.Root() / "CsvConfig/MapConfig/音效事件表_SoundEventCfg.csv");
    p.dir.Write("CsvConfig/MapConfig/主角事件表_PlayerEventCfg.csv", "");
    p.dir.Write("CsvConfig/GuideConfig/聊天表_TalkConfig.csv",
                "note\nTalkId,StepIndex\n对话,步骤\n");
    const CheckRun run = Check(p.dir.Root());
    EXPECT_EQ(run.status, 1);
    // Looks for the text anywhere in any line, so the file name and line number are part of the
    // searched text where they matter.
    auto has = [&](const std::string& text) {
        return std::any_of(run.lines.begin(), run.lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("settings.json:0: error: the package has no settings.json"));
    EXPECT_TRUE(has("CsvConfig/MapConfig/音效事件表_SoundEventCfg.csv:0: error: resource path"));
    EXPECT_TRUE(
        has("CsvConfig/MapConfig/主角事件表_PlayerEventCfg.csv:1: error: the file is empty"));
    EXPECT_TRUE(has("CsvConfig/GuideConfig/聊天表_TalkConfig.csv:4: error: line 4 (column types)"));
    // What the missing tables leave unresolved is reported where it is referenced.
    EXPECT_TRUE(has("grid event 120002 (sound) has no row in 音效事件表_SoundEventCfg"));
    EXPECT_TRUE(has("TalkId: talk 1 has no steps in 聊天表_TalkConfig"));
}

TEST(ContentChecker, SilentDefaultsAreWarnings) {
    SeededPackage p;
    // Each of these three rows has a cell that loads as a default value instead of failing: a word
    // in an integer column, "true" where 1 or 0 is wanted, and an item without the colon of
    // delay:event.
    const int intCell =
        p.Append("MapConfig/界面事件表_PanelEventCfg", "90005,UIPrefab/PanelMain,open");
    const int flag =
        p.Append("MapConfig/音效事件表_SoundEventCfg", "120099,1,Sound/Effect/Sfx_Click,true");
    const int item =
        p.Append("MapConfig/动画事件表_AnimeEventCfg", "20003,Effect/Fx_Wash,100,500,0");
    const CheckRun run = Check(p.dir.Root());
    // Warnings alone do not fail the check.
    EXPECT_EQ(run.status, 0);
    auto line = [](const std::string& table, int n) {
        return "CsvConfig/MapConfig/" + table + ".csv:" + std::to_string(n) + ": warning: ";
    };
    // Compares the whole line. Columns count from 0, so EventType, the third cell of the row, is
    // column 2.
    EXPECT_THAT(run.lines,
                testing::Contains(line("界面事件表_PanelEventCfg", intCell) +
                                  "column 2 (EventType): 'open' is not an integer; reads as 0"));
    EXPECT_THAT(run.lines,
                testing::Contains(line("音效事件表_SoundEventCfg", flag) +
                                  "column 3 (Loop): 'true' is neither 1 nor 0; reads as false"));
    EXPECT_THAT(run.lines,
                testing::Contains(
                    line("动画事件表_AnimeEventCfg", item) +
                    "column 3 (EventParams): item '500' is not delay:event; reads as the default"));
}
