#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TableDump.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"
#include "support/LogCapture.h"

using namespace CsvHelper;
using testing_support::LogCapture;

namespace {

// What one table's load shows: its result, its rows with their lines, its records as
// dumped, whether every record is the one its key finds, and its log lines in order.
struct Seen {
    bool loaded = false;
    int failLine = 0;
    std::vector<std::string> rows;
    std::string records;
    std::vector<std::string> log;

    bool operator==(const Seen&) const = default;
};

// `split`: every line split and read by the cell readers; otherwise the lines of the
// table's plain form are read straight from the text.
Seen Load(eCsvType type, const std::string& text, bool split) {
    auto table = CsvManager::CreateCsv(type);
    table->m_csv.SetPlainLines(!split);
    LogCapture cap;
    Seen seen;
    seen.loaded = table->Load(text, kDefaultEncoding);
    seen.failLine = table->m_csv.FailLine();
    for (const auto& m : cap.messages)
        seen.log.push_back(std::string(engine::LogLevelName(m.level)) + " " + m.text);
    CsvEx& csv = table->m_csv;
    for (int r = 0; r < csv.GetRows(); ++r) {
        std::string row = std::to_string(csv.m_dt.Line(r)) + ":";
        for (std::string_view cell : csv.m_dt.Cells(r))
            row.append(cell).append("|");
        seen.rows.push_back(row);
    }
    // The key index: every kept record is what a look-up of its key finds.
    if (const auto* map = dynamic_cast<const CsvMapInfoConfig*>(table.get())) {
        for (const auto& [key, d] : map->GetAllData())
            EXPECT_EQ(map->GetData(d.PosX, d.PosY), &d);
    } else if (const auto* events = dynamic_cast<const CsvGridEventConfig*>(table.get())) {
        for (const auto& [key, d] : events->m_dicData)
            EXPECT_EQ(events->GetData(d.Index), &d);
    }
    // Editing after the load: rows read straight are listed first.
    if (csv.GetRows() > 3) {
        csv.SetData(2, 1, "edited");
        const int added = csv.AddRow();
        csv.SetData(added, 0, "new");
        for (const int r : {1, 2, added}) {
            std::string row = std::to_string(csv.m_dt.Line(r)) + ":";
            for (std::string_view cell : csv.m_dt.Cells(r))
                row.append(cell).append("|");
            seen.rows.push_back(row);
        }
    }
    auto& manager = CsvManager::GetInstance();
    manager.RegisterCsv(type, std::move(table));
    app::JsonOut out;
    app::TableDump::Write(out, type, manager);
    seen.records = out.Text();
    return seen;
}

constexpr const char* kMapHeader =
    "地图\nPosX,PosY,GridType,GridStatus,CloudStatus,SpecificBuildType,ItemPath\n"
    "列,行,地块类型,地面状态,云状态,指定建筑,物品路径\nint,int,int,int,int,string,string\n";
constexpr const char* kEventHeader =
    "格子事件\nIndex,UseLocalPos,Grids,EventData\n事件id,相对位置,区域,事件\n"
    "int,bool,string,string\n";

// 150 map rows, LF, CR LF and CR mixed, with what a load must report or pass over in order:
// duplicate cells (of rows in earlier parts), quoted cells, bad numbers, rows without a
// first cell, an unpaired quote, and cells near the plain form that read as cells do
// (blanks, signs, leading zeros, long numbers, empty list parts, long lists).
// `row(i, line)` may change or add to any line.
template <class Row>
std::string MapText(Row&& row) {
    std::string text = kMapHeader;
    for (int i = 0; i < 150; ++i) {
        const int x = i % 12, y = i / 12;
        std::string line = std::to_string(x) + "," + std::to_string(y) + ",1," +
                           std::to_string(i % 3) + ",1,101|109,p" + std::to_string(i);
        if (i % 17 == 16)
            line =
                std::to_string((i - 40) % 12) + "," + std::to_string((i - 40) / 12) + ",2,0,0,,dup";
        if (i % 23 == 5) line = std::to_string(x) + "," + std::to_string(y) + ",1,0,1,7,\"a,b\"";
        if (i % 29 == 7) line = std::to_string(x) + "," + std::to_string(y) + ",abc,0,1,1|x|2,";
        if (i % 31 == 9) line = ",1,1,0,1,,";
        if (i == 77) line = "5,6,1,0,1,,\"open";
        if (i % 37 == 11)
            line = " " + std::to_string(x) + ",+" + std::to_string(y) + ",0001,0,1,1||2|,";
        if (i % 41 == 13)
            line = std::to_string(x) + "," + std::to_string(y) +
                   ",12345678901,-0,2 ,1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17,q";
        if (i == 90) line = "   ,1,1,0,1,,";
        text += row(i, line) + (i % 11 == 3 ? "\r" : i % 2 ? "\r\n" : "\n");
    }
    return text;
}

std::string EventText() {
    std::string text = kEventHeader;
    for (int i = 0; i < 150; ++i) {
        std::string line = std::to_string(10000 + i) + "," + std::to_string(i % 2) + ",1|2,1:1|2:0";
        if (i % 13 == 12) line = std::to_string(10000 + i - 50) + ",1,3,2:2";
        if (i % 19 == 4) line = std::to_string(10000 + i) + ",x,1|y,bad|1:2:3|";
        if (i % 21 == 8) line = std::to_string(10000 + i) + ",1,\"1|2\",\"3:4\"";
        const std::string id = std::to_string(10000 + i);
        if (i % 23 == 6) line = id + ", 1,1|,2:2";
        if (i % 27 == 10) line = id + ",2,,";
        if (i % 29 == 14)
            line = id + ",1,1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17," +
                   "1:1|1:2|1:3|1:4|1:5|1:6|1:7|1:8|1:9|2:1|2:2|2:3|2:4|2:5|2:6|2:7|2:8";
        if (i % 31 == 15) line = id + ",0,+1,-1:+2|3:";
        if (i % 33 == 16) line = id + ",1,2,4:5|";
        if (i % 35 == 17) line = id + ",1,2,4:99999999999";
        if (i % 37 == 18) line = id + (i % 2 ? ",2,1,1:1" : ",,1,1:1");
        text += line + "\n";
    }
    return text;
}

}  // namespace

// A large table's load with its plain lines read straight from the text must read exactly
// as a load that splits every line and reads it with the cell readers: rows and lines,
// records, key index, log lines, and the rows after editing.
TEST(CsvSplitLoad, StraightRowsLoadAsSplitRowsDo) {
    auto keep = [](int, const std::string& line) { return line; };
    struct Case {
        const char* name;
        eCsvType type;
        std::string text;
    };
    const Case cases[] = {
        {"map", eCsvType::MapInfoConfig, MapText(keep)},
        {"grid events", eCsvType::GridEventConfig, EventText()},
        // An empty line ends the table there: no row and no log line after it.
        {"empty line", eCsvType::MapInfoConfig,
         MapText([](int i, const std::string& line) { return i == 110 ? line + "\n" : line; })},
        {"no last line break", eCsvType::GridEventConfig, EventText() + "10999,1,1,1:1"},
        // One row too wide: the row-count check fails after the read.
        {"row-count check", eCsvType::MapInfoConfig,
         MapText([](int i, const std::string& line) { return i == 140 ? line + ",9" : line; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen split = Load(c.type, c.text, true);
        ASSERT_FALSE(split.log.empty());
        const Seen straight = Load(c.type, c.text, false);
        EXPECT_EQ(straight.loaded, split.loaded);
        EXPECT_EQ(straight.failLine, split.failLine);
        EXPECT_EQ(straight.rows, split.rows);
        EXPECT_EQ(straight.log, split.log);
        EXPECT_EQ(straight.records, split.records);
    }
    // The cases do what they say: the table ends with row 110 (line 115; the edits follow),
    // and the wide row fails the check.
    const Seen ended = Load(eCsvType::MapInfoConfig, cases[2].text, false);
    EXPECT_EQ(ended.rows[ended.rows.size() - 4].substr(0, 4), "115:");
    EXPECT_FALSE(Load(eCsvType::MapInfoConfig, cases[4].text, false).loaded);
    CsvManager::GetInstance().CreateTables();
}
