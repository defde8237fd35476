// The references that the 21 tables hold, for ContentChecker.

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "app/ContentChecker.h"
#include "game/config/CsvAnimeEventConfig.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvBuildingEventConfig.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvGridResConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/config/CsvPanelEventCfg.h"
#include "game/config/CsvSoundEventConfig.h"
#include "game/config/CsvTalkConfig.h"
#include "game/config/CsvTalkEventConfig.h"
#include "game/config/CsvTimelineEventCfg.h"
#include "game/config/CsvTimelineResConfig.h"
#include "game/config/CsvUIEventConfig.h"
#include "game/events/GridEventMgr.h"

namespace app {
namespace {

using namespace CsvHelper;
using Kind = ContentChecker::RefKind;

// The grid event action types whose parameter is an id.
constexpr int kLoadItem = 4;
// Actions are type and parameter: 4:30 refers to grid item 30 and 5:12 to grid event 12.
constexpr int kTriggerEvent = 5;

// Walks the rows of one table that the table kept (a duplicate row or a dropped group
// holds nothing the game sees) and files each reference on its row's line.
class TableRows {
public:
    // Pairs the raw rows of a table with the file name used in its reports. The table may be
    // missing, so Loaded() has to be asked before rows are read. The checker must outlive this
    // object, which keeps references to it and to its file name.
    TableRows(ContentChecker& checker, eCsvType type)
        : m_checker(checker),
          m_table(CsvManager::GetInstance().GetCsvBase(type)),
          m_file(checker.TableFile(type)) {}

    // False both for a table the manager does not have and for one that was not read.
    bool Loaded() const { return m_table != nullptr && m_table->m_bLoaded; }
    const CsvEx& Csv() const { return m_table->m_csv; }
    int Count() const { return Csv().GetRows(); }
    // Column 0 is the key in the tables that use this, and column 1 is the level or step within
    // it.
    int Key(int row) const { return Csv().GetIntData(row, 0); }
    int Level(int row) const { return Csv().GetIntData(row, 1); }

    /// Rows whose key is met for the first time.
    template <class KeyOf>
    std::vector<bool> FirstRows(KeyOf keyOf) const {
        // The set takes its type from what keyOf returns, so a pair works as well as an int. The
        // call inside decltype is never run, which keeps an empty table from being read.
        std::set<decltype(keyOf(0))> seen;
        std::vector<bool> kept(static_cast<size_t>(Count()));
        // The insert succeeds just once for a key: keys 1, 2, 1 give true, true, false.
        for (int row = 0; row < Count(); ++row)
            kept[static_cast<size_t>(row)] = seen.insert(keyOf(row)).second;
        return kept;
    }
    std::vector<bool> FirstRows() const {
        return FirstRows([this](int row) { return Key(row); });
    }

    /// Grouped tables: rows of a kept group whose level is new in the group.
    std::vector<bool> GroupRows(bool byLevel) const {
        // A group is a run of neighbouring rows with one key, and a key that comes back after
        // another group is dropped. Keys 1, 1, 2, 1 give true, true, true, false. With byLevel, a
        // level repeated within a kept group is dropped too.
        std::set<int> keys, levels;
        std::vector<bool> kept(static_cast<size_t>(Count()));
        bool keep = false;
        int last = -1;
        for (int row = 0; row < Count(); ++row) {
            const int key = Key(row);
            // Here -1 also means that no group has begun, so neighbouring rows with the key -1
            // open a group each, and just the first of them is kept.
            if (last == -1 || key != last) {
                keep = keys.insert(key).second;
                levels.clear();
                last = key;
            }
            // Levels are noted only for kept groups, as the test of keep comes first.
            kept[static_cast<size_t>(row)] = keep && (!byLevel || levels.insert(Level(row)).second);
        }
        return kept;
    }

    // Hands the reference to the checker with the row's line and the column name. The level stays
    // 0 for kinds that have none.
    void Ref(Kind kind, int row, const char* where, int id, int level = 0) {
        m_checker.Reference({kind, id, level, {}, m_file, Csv().m_dt.Line(row), where});
    }
    void Events(int row, const char* where, const std::vector<int>& ids) {
        for (int id : ids)
            Ref(Kind::GridEvent, row, where, id);
    }
    void Path(int row, const char* where, std::string_view path) {
        // An empty cell names no resource and files nothing. The path is copied into a string, so
        // the reference does not depend on the text behind the view.
        if (!path.empty())
            m_checker.Reference(
                {Kind::ResourcePath, 0, 0, std::string(path), m_file, Csv().m_dt.Line(row), where});
    }
    void Problem(int row, bool error, std::string message) {
        // A fault that the row shows by itself is reported directly, without a reference to look
        // up.
        m_checker.Report(m_file, Csv().m_dt.Line(row), error, std::move(message));
    }

private:
    ContentChecker& m_checker;
    const CsvExWrapper* m_table;
    const std::string& m_file;
};

// Gives the typed table that belongs to the raw rows: the rows supply lines and columns, the typed
// records supply the values. T must be the class that goes with type.
template <class T>
const T& Get(eCsvType type) {
    return *CsvManager::GetInstance().GetCsv<T>(type);
}

// Runs `each(row)` for every kept row of a keyed table.
template <class F>
void EachKept(TableRows& rows, const std::vector<bool>& kept, F&& each) {
    // The flags go by row number, so they must come from the same TableRows as the rows walked
    // here.
    if (!rows.Loaded()) return;
    for (int row = 0; row < rows.Count(); ++row)
        if (kept[static_cast<size_t>(row)]) each(row);
}

// Levels(3, 3) gives "level 3" and Levels(2, 4) gives "levels 2-4".
std::string Levels(long long from, long long to) {
    return from == to ? "level " + std::to_string(from)
                      : "levels " + std::to_string(from) + "-" + std::to_string(to);
}

// Every level up to MaxLevel is built, merged into or repaired some day, so each needs a cost
// row. The rows are walked, not the range: MaxLevel may be any int.
void CostLevels(TableRows& rows, int row, const CsvBuildBaseData& d) {
    // No cost group at all leaves levels empty, which the end of the function reports as the whole
    // range missing.
    const auto* costs = Get<CsvBuildCostConfig>(eCsvType::BuildCostConfig).m_dicData.Find(d.Index);
    std::vector<int> levels;
    if (costs != nullptr)
        for (const auto& [level, data] : costs->CostDatas)
            if (level >= 1 && level <= d.MaxLevel) levels.push_back(level);
    // The search for gaps below needs rising levels, and the order of the cost records is not
    // relied on.
    std::sort(levels.begin(), levels.end());
    const std::string cost = "建筑建造信息表_BuildCostCfg";
    const std::string building = "MaxLevel: building " + std::to_string(d.Index) + " (MaxLevel " +
                                 std::to_string(d.MaxLevel) + ")";
    // Wider than int, because next goes one past a level that may be the largest int.
    long long next = 1;  // the lowest level not yet seen
    // Example: MaxLevel 6 with cost rows 1, 2 and 4. At 4 the next level due is 3, so level 3 is
    // reported as a gap and next becomes 5. After the loop, levels 5-6 are still open and are
    // reported as lying beyond the last row.
    for (int level : levels) {
        if (level > next)
            rows.Problem(row, true,
                         building + " has no " + Levels(next, level - 1) + " in " + cost);
        next = static_cast<long long>(level) + 1;
    }
    // Also the way out for a MaxLevel of 0 or less: next is still 1 and nothing is reported.
    if (next > d.MaxLevel) return;
    // No usable row at all is an error, like a gap. Levels missing just at the end are a warning,
    // since the building can be raised up to the last cost row.
    if (levels.empty())
        rows.Problem(row, true, building + " has no " + Levels(1, d.MaxLevel) + " in " + cost);
    else
        rows.Problem(row, false,
                     building + " lies beyond its last cost row (level " +
                         std::to_string(next - 1) + " in " + cost +
                         "): " + Levels(next, d.MaxLevel) + " cannot be built");
}

// The blocks here and in the two functions below follow one pattern: choose the kept rows, look up
// the typed record of each, then file its ids and paths under the column's name. A new column that
// holds an id or a path needs a line in its table's block.
void BuildingTables(ContentChecker& c) {
    {
        TableRows rows(c, eCsvType::BuildBaseConfig);
        const auto& t = Get<CsvBuildBaseConfig>(eCsvType::BuildBaseConfig);
        if (rows.Loaded())
            EachKept(rows, rows.FirstRows(), [&](int row) {
                // Used without a null test, here and in the other blocks. The choice of kept rows
                // must therefore agree with what the table's own reader kept: a kept row without a
                // record would be read through a null pointer.
                const CsvBuildBaseData* d = t.m_dicData.Find(rows.Key(row));
                rows.Events(row, "DamagedEvents", d->DamagedEvents);
                // Taken from the raw cell, unlike the other columns of this table, which come from
                // the record.
                rows.Path(row, "ResIcon",
                          std::string(rows.Csv().GetData(row, CsvBuildBaseConfig::ResIcon)));
                CostLevels(rows, row, *d);
            });
    }
    {
        TableRows rows(c, eCsvType::BuildCostConfig);
        const auto& t = Get<CsvBuildCostConfig>(eCsvType::BuildCostConfig);
        // Cost rows are grouped by building with one row per level, so a repeated level counts
        // once, at its first row.
        if (rows.Loaded())
            EachKept(rows, rows.GroupRows(true), [&](int row) {
                const BuildCostData* d =
                    t.m_dicData.Find(rows.Key(row))->CostDatas.Find(rows.Level(row));
                rows.Ref(Kind::BuildingType, row, "Index", rows.Key(row));
                // Filed as a pair: the reference asks for the building at that very level, not
                // just for the building type.
                for (const auto& r : d->RelyBuildings)
                    rows.Ref(Kind::BuildingLevel, row, "RelyBuildings", r.buildingId, r.level);
                for (const auto& r : d->BuildCostRes)
                    rows.Ref(Kind::ResourceType, row, "BuildCostRes", r.resType);
                rows.Path(row, "ResPath", d->ResPath);
            });
    }
    {
        TableRows rows(c, eCsvType::BuildFixConfig);
        const auto& t = Get<CsvBuildFixConfig>(eCsvType::BuildFixConfig);
        if (rows.Loaded())
            EachKept(rows, rows.GroupRows(true), [&](int row) {
                const BuildFixData* d = t.GetData(rows.Key(row), rows.Level(row));
                // The row's own building and level are a reference too, so a repair row for a
                // level that does not exist can be found.
                rows.Ref(Kind::BuildingLevel, row, "Level", rows.Key(row), rows.Level(row));
                for (const auto& r : d->RelyBuildings)
                    // (-1, 0) is what an empty cell reads as: it asks for nothing.
                    if (r.buildingId != -1 || r.level != 0)
                        rows.Ref(Kind::BuildingLevel, row, "RelyBuildings", r.buildingId, r.level);
                // An empty cost cell is one entry of resource type -1, which a paid repair
                // fails to spend.
                for (const auto& r : d->FixCostRes)
                    rows.Ref(Kind::ResourceType, row, "UpLevelCostRes", r.resType);
                rows.Path(row, "ResPath", d->ResPath);
                rows.Events(row, "Events", d->Events);
            });
    }
}

// A cell shows the model of its state's column: states past the columns show nothing and
// never take part in the tap rules.
void CellStates(TableRows& rows, int row, int ground, int cloud) {
    // Three ground states and five cloud states match the three ground and five cloud model
    // columns that MapTables files for GridResConfig. The two checks are independent, so one row
    // can get both errors.
    if (ground < 0 || ground > 2)
        rows.Problem(row, true,
                     "GridStatus: ground state " + std::to_string(ground) +
                         " is none of 0 (clean), 1 (half dirty), 2 (fully dirty)");
    if (cloud < 0 || cloud > 4)
        rows.Problem(row, true,
                     "CloudStatus: cloud state " + std::to_string(cloud) +
                         " is none of 0 (full), 1 (none), 2 (event), 3, 4 (half)");
}

// Cell actions that set a state take it from the parameter; the game skips unknown types.
void StateAction(TableRows& rows, int row, int type, int param) {
    using EventType = game::GridEventMgr::EventType;
    // Examples: 1:7 is an error, because cloud states end at 4, while 2:1 passes. An action that
    // passes the first two tests still reaches the last one, where an unknown type is just a
    // warning because the game skips it.
    if (type == 1 && (param < 0 || param > 4))
        rows.Problem(row, true,
                     "EventData: 1:" + std::to_string(param) +
                         " sets a cloud state that is none "
                         "of 0-4");
    else if (type == 2 && (param < 0 || param > 2))
        rows.Problem(row, true,
                     "EventData: 2:" + std::to_string(param) +
                         " sets a ground state that is none "
                         "of 0-2");
    else if (!game::GridEventMgr::IsKnownEventType(type))
        rows.Problem(row, false,
                     "EventData: action type " + std::to_string(type) + " is none of " +
                         std::to_string(static_cast<int>(EventType::ChangeCloudStatus)) + "-" +
                         std::to_string(static_cast<int>(EventType::End) - 1) +
                         "; the game skips it");
}

void MapTables(ContentChecker& c) {
    {
        TableRows rows(c, eCsvType::GridResConfig);
        const auto& t = Get<CsvGridResConfig>(eCsvType::GridResConfig);
        // The names are in the order of the record's array and are indexed with it, so a model
        // column added to the array needs its name here.
        static const char* const kGround[] = {"GroundNormalRes", "GroundHalfDirtyRes",
                                              "GroundFullDirtyRes"};
        static const char* const kCloud[] = {"CloudRes1", "CloudRes2", "CloudRes3", "CloudRes4",
                                             "CloudRes5"};
        EachKept(rows, rows.FirstRows(), [&](int row) {
            const CsvGridData* d = t.GetData(rows.Key(row));
            for (size_t i = 0; i < d->GroundResArr.size(); ++i)
                rows.Path(row, kGround[i], d->GroundResArr[i]);
            for (size_t i = 0; i < d->CloudResArr.size(); ++i)
                rows.Path(row, kCloud[i], d->CloudResArr[i]);
            rows.Events(row, "GroundNormalEvents", d->GroundNormalEvents);
            rows.Events(row, "GroundHalfEvents", d->GroundHalfEvents);
            rows.Events(row, "GroundFullEvents", d->GroundFullEvents);
            rows.Events(row, "CloudEvents", d->CloudEvents);
        });
    }
    {
        TableRows rows(c, eCsvType::MapInfoConfig);
        const auto& t = Get<CsvMapInfoConfig>(eCsvType::MapInfoConfig);
        if (rows.Loaded()) {
            // A map cell is known by its first two columns together: 2, 5 and 5, 2 are different
            // cells. A repeated pair is dropped wherever it stands in the table, not just next to
            // the first one.
            const auto kept = rows.FirstRows([&](int row) {
                return std::pair(rows.Csv().GetIntData(row, 0), rows.Csv().GetIntData(row, 1));
            });
            EachKept(rows, kept, [&](int row) {
                const CsvMapData* d =
                    t.GetData(rows.Csv().GetIntData(row, 0), rows.Csv().GetIntData(row, 1));
                rows.Ref(Kind::GridType, row, "GridType", d->GridType);
                // Passed as plain numbers, so that a value outside the named states can be tested
                // and printed.
                CellStates(rows, row, static_cast<int>(d->GroundStatus),
                           static_cast<int>(d->CloudStatus));
                for (int type : d->SpecificBuildType)
                    rows.Ref(Kind::BuildingType, row, "SpecificBuildType", type);
                rows.Path(row, "ItemPath", d->ItemPath);
            });
        }
    }
    {
        TableRows rows(c, eCsvType::AnimeEventConfig);
        const auto& t = Get<CsvAnimeEventConfig>(eCsvType::AnimeEventConfig);
        EachKept(rows, rows.FirstRows(), [&](int row) {
            const CsvAnimeData* d = t.GetData(rows.Key(row));
            rows.Path(row, "ResPath", d->ResPath);
            // An event id of -1 files nothing; other ids must name a grid event. GridItemConfig
            // below follows the same rule.
            for (const auto& p : d->EventParams)
                if (p.eventId != -1) rows.Ref(Kind::GridEvent, row, "EventParams", p.eventId);
        });
    }
    {
        TableRows rows(c, eCsvType::GridEventConfig);
        const auto& t = Get<CsvGridEventConfig>(eCsvType::GridEventConfig);
        EachKept(rows, rows.FirstRows(), [&](int row) {
            const CsvGridEventData* d = t.GetData(rows.Key(row));
            // The entries are ids of map areas, not cells, so they are filed as that kind.
            for (int area : d->Grids)
                rows.Ref(Kind::MapArea, row, "Grids", area);
            for (const auto& p : d->EventData) {
                // Checks the action by itself first. The two tests below then add a reference for
                // the types whose parameter is an id; for other types the parameter is no id and
                // files nothing.
                StateAction(rows, row, p.eventType, p.eventParam);
                if (p.eventType == kLoadItem)
                    rows.Ref(Kind::GridItem, row, "EventData", p.eventParam);
                if (p.eventType == kTriggerEvent)
                    rows.Ref(Kind::GridEvent, row, "EventData", p.eventParam);
            }
        });
    }
    {
        TableRows rows(c, eCsvType::GridItemConfig);
        const auto& t = Get<CsvGridItemConfig>(eCsvType::GridItemConfig);
        EachKept(rows, rows.FirstRows(), [&](int row) {
            const CsvGridItemData* d = t.GetData(rows.Key(row));
            rows.Path(row, "ResPath", d->ResPath);
            for (const auto& p : d->EventParams)
                if (p.eventId != -1) rows.Ref(Kind::GridEvent, row, "EventData", p.eventId);
        });
    }
}

void EventTables(ContentChecker& c) {
    {
        TableRows rows(c, eCsvType::UIEventConfig);
        const auto& t = Get<CsvUIEventConfig>(eCsvType::UIEventConfig);
        EachKept(rows, rows.FirstRows(), [&](int row) {
            const CsvUIEventData* d = t.GetData(rows.Key(row));
            rows.Path(row, "ResPath", d->ResPath);
            // The ids come in groups, but all are filed under one column name, so a report does
            // not tell which group an id was in.
            for (const auto& group : d->BtnEvents)
                rows.Events(row, "BtnEvents", group);
            rows.Events(row, "FailEvents", d->FailEvents);
        });
    }
    {
        TableRows rows(c, eCsvType::TimelineEventConfig);
        // Rows of one timeline are neighbours with the same key and are all wanted, so repeats
        // within the group are not dropped. Just a key that comes back later loses its rows.
        if (rows.Loaded())
            EachKept(rows, rows.GroupRows(false), [&](int row) {
                // Actions "type:param|..."; type 2 runs the grid event `param`.
                const std::string_view params = rows.Csv().GetData(row, 3);
                // A row without actions is fine and has nothing to file.
                if (params.empty()) return;
                std::vector<std::string_view> pieces, parts;
                CsvEx::Split(params, '|', pieces);
                // Example: "2:15|1:3|7" files grid event 15, files nothing for 1:3, and reports
                // the last piece because it has one part instead of two. The size test counts on
                // Split replacing what parts held before.
                for (std::string_view piece : pieces) {
                    CsvEx::Split(piece, ':', parts);
                    if (parts.size() != 2) {
                        rows.Problem(
                            row, true,
                            "EventParams: action '" + std::string(piece) +
                                "' is not type:param (the timeline logs an error when it fires)");
                        // Goes on with the next action, so one bad piece does not hide references
                        // in the rest of the cell.
                        continue;
                    }
                    // Set to 0 first, so a part that cannot be read as a number leaves no stray
                    // value behind.
                    int type = 0, param = 0;
                    CsvEx::TryParseInt(parts[0], type);
                    CsvEx::TryParseInt(parts[1], param);
                    if (type == 2) rows.Ref(Kind::GridEvent, row, "EventParams", param);
                }
            });
    }
    {
        TableRows rows(c, eCsvType::TimelineResConfig);
        const auto& t = Get<CsvTimelineResConfig>(eCsvType::TimelineResConfig);
        EachKept(rows, rows.FirstRows(),
                 [&](int row) { rows.Path(row, "ResPath", t.GetData(rows.Key(row))->ResPath); });
    }
    {
        TableRows rows(c, eCsvType::BuildingEventConfig);
        const auto& t = Get<CsvBuildingEventConfig>(eCsvType::BuildingEventConfig);
        EachKept(rows, rows.FirstRows(), [&](int row) {
            const CsvBuildingEventData* d = t.GetData(rows.Key(row));
            // The event is tied to a building at a certain level, so both numbers go into one
            // reference.
            rows.Ref(Kind::BuildingLevel, row, "BuildingID", d->BuildingID, d->Level);
            rows.Events(row, "GuideEvents", d->GuideEvents);
        });
    }
    {
        TableRows rows(c, eCsvType::PanelEventCfg);
        const auto& t = Get<CsvPanelEventCfg>(eCsvType::PanelEventCfg);
        EachKept(rows, rows.FirstRows(),
                 [&](int row) { rows.Path(row, "ResPath", t.GetData(rows.Key(row))->ResPath); });
    }
    {
        TableRows rows(c, eCsvType::SoundEventCfg);
        const auto& t = Get<CsvSoundEventConfig>(eCsvType::SoundEventCfg);
        EachKept(rows, rows.FirstRows(),
                 [&](int row) { rows.Path(row, "ResPath", t.GetData(rows.Key(row))->ResPath); });
    }
    {
        TableRows rows(c, eCsvType::TalkConfig);
        const auto& t = Get<CsvTalkConfig>(eCsvType::TalkConfig);
        if (rows.Loaded()) {
            // Steps are told apart by talk id and step over the whole table, not by runs as in
            // GroupRows: (1,1), (2,1), (1,2) are all kept, where GroupRows would drop the third
            // row as a group that came back.
            const auto kept =
                rows.FirstRows([&](int row) { return std::pair(rows.Key(row), rows.Level(row)); });
            EachKept(rows, kept, [&](int row) {
                const TalkStepData* d = t.GetData(rows.Key(row), rows.Level(row));
                // The three paths are independent, and a step that leaves one of them empty files
                // nothing for it.
                rows.Path(row, "ResPath", d->ResPath);
                rows.Path(row, "NameTagResPath", d->NameTagResPath);
                rows.Path(row, "AudioPath", d->AudioPath);
            });
        }
    }
    {
        TableRows rows(c, eCsvType::TalkEventConfig);
        const auto& t = Get<CsvTalkEventConfig>(eCsvType::TalkEventConfig);
        EachKept(rows, rows.FirstRows(), [&](int row) {
            const TalkEventData* d = t.GetData(rows.Key(row));
            rows.Ref(Kind::TalkId, row, "TalkId", d->TalkId);
            rows.Events(row, "EndEvents", d->EndEvents);
        });
    }
}

}  // namespace

// The tables must have been loaded into CsvManager before this call. The three parts share no
// state but the checker, so their order decides just the order in which references and reports
// arrive there.
void CollectTableReferences(ContentChecker& checker) {
    BuildingTables(checker);
    MapTables(checker);
    EventTables(checker);
}

}  // namespace app
