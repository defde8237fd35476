/*
 * Checks a content package by loading its tables into CsvManager and collecting findings as a list
 * of problems. Run works in three steps: it loads the tables, calls the registered sources in
 * order, then resolves the references that the sources queued. The tables come first because
 * Resolve looks ids up in them through the CsvManager singleton. The package comes from
 * engine::Package::Current(), so it has to be set before Run. Findings from all three steps go
 * through Report into one list, and Problems returns a sorted copy of it.
 */
#include "app/ContentChecker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>

#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "game/config/CsvAnimeEventConfig.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvBuildingEventConfig.h"
#include "game/config/CsvGameResConfig.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvGridResConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapAreaConfig.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/config/CsvPanelEventCfg.h"
#include "game/config/CsvPlayerEventConfig.h"
#include "game/config/CsvSoundEventConfig.h"
#include "game/config/CsvTalkConfig.h"
#include "game/config/CsvTalkEventConfig.h"
#include "game/config/CsvTimelineEventCfg.h"
#include "game/config/CsvTimelineResConfig.h"
#include "game/config/CsvUIEventConfig.h"

namespace app {
namespace {

using namespace CsvHelper;
namespace fs = std::filesystem;

CsvManager& Tables() {
    return CsvManager::GetInstance();
}

// `T` has to be the class that belongs to `type`: the two are passed separately, so callers keep
// the pair in step.
template <class T>
const T* Table(eCsvType type) {
    return Tables().GetCsv<T>(type);
}

// "格子事件表_GridEventCfg": how messages name a table.
std::string TableName(eCsvType type) {
    const std::string& path = Tables().CsvPaths[static_cast<size_t>(type)];
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is kept.
    return path.substr(path.rfind('/') + 1);
}

// Meaningful after a Load that returned false. Any fail line other than 1 to 4 is described as
// rows of unequal length.
std::string LoadFailure(const CsvEx& csv) {
    switch (csv.FailLine()) {
        case 1:
            return "the file is empty; the table loads no records";
        case 2:
            return "line 2 (program names) is missing, empty or repeats a name; the table loads no "
                   "records";
        case 3:
            return "line 3 (display names) is missing, empty or repeats a name; the table loads no "
                   "records";
        case 4:
            return "line 4 (column types) is missing or empty; the table loads no records";
        default:
            return "the rows have different cell counts (see the warnings); the table loads no "
                   "records";
    }
}

// The event range an id lies in: what it is, and the table that must hold its row.
struct EventRange {
    // Both bounds belong to the range.
    int low;
    int high;
    const char* kind;
    int table;  // eCsvType, or -1 when no table is read
};

// The ranges do not overlap, so their order does not change which one matches. Ids below 10000,
// from 40000 to 59999 and above 129999 lie in none. A range that names a table also needs a case
// in HasEventRow, or its ids pass unchecked.
constexpr EventRange kRanges[] = {
    {120000, 129999, "sound", static_cast<int>(eCsvType::SoundEventCfg)},
    {110000, 119999, "guide dialogue", static_cast<int>(eCsvType::TalkEventConfig)},
    {100000, 109999, "animator", -1},
    {90000, 99999, "panel", static_cast<int>(eCsvType::PanelEventCfg)},
    {80000, 89999, "building", static_cast<int>(eCsvType::BuildingEventConfig)},
    {70000, 79999, "player", static_cast<int>(eCsvType::PlayerEventConfig)},
    {60000, 69999, "timeline", static_cast<int>(eCsvType::TimelineResConfig)},
    {30000, 39999, "UI event", static_cast<int>(eCsvType::UIEventConfig)},
    {20000, 29999, "animation effect", static_cast<int>(eCsvType::AnimeEventConfig)},
    {10000, 19999, "cell action", static_cast<int>(eCsvType::GridEventConfig)},
};

// The length of the UTF-8 sequence at `p`, or 0 when it is not one (overlong forms,
// surrogates and values above U+10FFFF included).
size_t Utf8Length(const unsigned char* p, size_t left) {
    // `left` must be at least 1, since the first byte is read before any length test.
    const unsigned char c = p[0];
    size_t n = 0;
    // Bounds of the second byte. Some lead bytes narrow them, which is how overlong forms,
    // surrogates and too large values are refused.
    unsigned char low = 0x80, high = 0xBF;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which take one
    // byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // After 0xE0 a second byte below 0xA0 would encode a value under 0x800, which fits in two
        // bytes.
        if (c == 0xE0) low = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 0x9F.
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // After 0xF0 a second byte below 0x90 would encode a value under 0x10000, which fits in
        // three bytes.
        if (c == 0xF0) low = 0x90;
        // F4 90 80 80 would be U+110000, one past the last code point.
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first so that p[1] is not read past the end of the text.
    if (left < n || p[1] < low || p[1] > high) return 0;
    for (size_t i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
}

// Lines of a UTF-8 table (no byte-order mark of another encoding) that hold invalid bytes:
// the game reads each such sequence as U+FFFD, so the text is not what the author wrote.
void ReportInvalidUtf8(ContentChecker& checker, const std::string& file, const std::string& text) {
    // Unsigned bytes are needed for the comparisons: where char is signed, values from 0x80 up
    // would be negative.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    const auto starts = [&](std::initializer_list<unsigned char> bom) {
        return size >= bom.size() && std::equal(bom.begin(), bom.end(), bytes);
    };
    // Covers UTF-16 in both byte orders and big-endian UTF-32. The little-endian UTF-32 mark
    // starts with FF FE as well, so the first test catches it.
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF}) || starts({0, 0, 0xFE, 0xFF})) return;
    // Lines count from 1, so -1 matches none and the first bad line gets reported.
    int line = 1, reported = -1;
    for (size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        // A CR followed by LF is not counted here because the LF will be, so CRLF ends one line. A
        // lone CR ends a line too.
        if (c == '\n' || (c == '\r' && (i + 1 >= size || bytes[i + 1] != '\n'))) ++line;
        const size_t n = Utf8Length(bytes + i, size - i);
        // One report per line is enough, and it names the first bad byte.
        if (n == 0 && reported != line) {
            reported = line;
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            checker.Report(
                file, line, true,
                std::string("invalid UTF-8 (byte ") + hex + "); the game reads it as U+FFFD");
        }
        // After a bad byte the scan moves on by one, so a valid character right behind it is still
        // recognised. With E4 B8 41, E4 and then B8 fail, 41 passes, and the line gets one report,
        // for 0xE4.
        i += n == 0 ? 1 : n;
    }
}

// Each table has its own class, so the lookup needs a case per type. The caller filters out -1
// before casting to eCsvType.
bool HasEventRow(eCsvType table, int id) {
    switch (table) {
        case eCsvType::SoundEventCfg:
            return Table<CsvSoundEventConfig>(table)->GetData(id) != nullptr;
        case eCsvType::TalkEventConfig:
            return Table<CsvTalkEventConfig>(table)->GetData(id) != nullptr;
        case eCsvType::PanelEventCfg:
            return Table<CsvPanelEventCfg>(table)->GetData(id) != nullptr;
        case eCsvType::BuildingEventConfig:
            return Table<CsvBuildingEventConfig>(table)->GetData(id) != nullptr;
        case eCsvType::PlayerEventConfig:
            return Table<CsvPlayerEventConfig>(table)->GetData(id) != nullptr;
        case eCsvType::TimelineResConfig:
            // 60000 resumes the paused timeline; it plays nothing.
            return id == 60000 || Table<CsvTimelineResConfig>(table)->GetData(id) != nullptr;
        case eCsvType::UIEventConfig:
            return Table<CsvUIEventConfig>(table)->GetData(id) != nullptr;
        case eCsvType::AnimeEventConfig:
            return Table<CsvAnimeEventConfig>(table)->GetData(id) != nullptr;
        case eCsvType::GridEventConfig:
            return Table<CsvGridEventConfig>(table)->GetData(id) != nullptr;
        // A table without a case counts as holding the row, so no problem is raised for it.
        default:
            return true;
    }
}

}  // namespace

// Sources run in this order, which also decides how files other than the settings and tables are
// ordered in Problems. The file names are sized here but stay empty until LoadTables fills them.
ContentChecker::ContentChecker() : m_tableFiles(kCsvTypeCount) {
    AddSource(CheckSettings);
    AddSource(CollectTableReferences);
    AddSource(CollectObjectFileReferences);
    AddSource(CheckGoalTable);
    AddSource(CollectCityReferences);
    AddSource(CollectGraphProblems);
    AddSource(CollectMediaFiles);
}

// Appends in the order found and does not merge duplicates; Problems relies on that order to break
// ties.
void ContentChecker::Report(std::string file, int line, bool error, std::string message) {
    m_problems.push_back({std::move(file), line, error, std::move(message)});
}

// During the sources this is the path of the file found in the package, or the default .csv name
// if the lookup failed.
const std::string& ContentChecker::TableFile(eCsvType type) const {
    return m_tableFiles[static_cast<size_t>(type)];
}

// References wait until all sources are done, so a source can queue them in any order. A source
// must not call AddSource while it runs: growing m_sources would invalidate this loop.
void ContentChecker::Run() {
    LoadTables();
    for (const Source& source : m_sources)
        source(*this);
    for (const Ref& ref : m_refs)
        Resolve(ref);
}

// A fault in one table is reported and the loop goes on to the next, so one run shows the faults
// of them all.
void ContentChecker::LoadTables() {
    CsvManager& manager = Tables();
    manager.CreateTables();
    // Every table gets a name before anything can fail, so a missing table can still be reported
    // and sorted under it.
    for (int i = 0; i < kCsvTypeCount; ++i)
        m_tableFiles[static_cast<size_t>(i)] = manager.CsvPaths[static_cast<size_t>(i)] + ".csv";
    const engine::Package* package = engine::Package::Current();
    // This ends the loading alone; Run still calls the sources and resolves their references.
    if (package == nullptr) {
        Report("", 0, true, "no package is open");
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(package->SettingsFile(), ec))
        Report("settings.json", 0, true, "the package has no settings.json");

    for (int i = 0; i < kCsvTypeCount; ++i) {
        const auto type = static_cast<eCsvType>(i);
        // A reference into m_tableFiles, so the assignment below also changes what TableFile
        // returns.
        std::string& file = m_tableFiles[static_cast<size_t>(i)];
        const auto found =
            package->Find(manager.CsvPaths[static_cast<size_t>(i)], CsvManager::TableExtensions());
        if (found.fault != engine::Package::Fault::None) {
            Report(file, 0, true, found.message + "; the table loads no records");
            continue;
        }
        // Replaces the assumed .csv name with the real one, relative to the package root and with
        // forward slashes.
        file = found.file.lexically_relative(package->Root()).generic_string();
        auto bytes = engine::ReadFileBytes(found.file);
        if (!bytes) {
            Report(file, 0, true, "cannot read the file");
            continue;
        }
        // Has to happen before Load, which takes the bytes over by move.
        ReportInvalidUtf8(*this, file, *bytes);
        CsvExWrapper* table = manager.GetCsvBase(type);
        CsvEx& csv = table->m_csv;
        // CurrentLine is read when the note arrives, which puts the warning on the line being
        // parsed at that moment.
        csv.SetNoteSink(
            [&](const std::string& text) { Report(file, csv.CurrentLine(), false, text); });
        // Subscribed for the length of this one Load, so that log messages are credited to the
        // right file. Info is dropped, Warning becomes a warning and other levels become errors.
        const int token = engine::Log::Subscribe([&](const engine::LogMessage& m) {
            if (m.level == engine::LogLevel::Info) return;
            Report(file, csv.CurrentLine(), m.level != engine::LogLevel::Warning, m.text);
        });
        const bool loaded = table->Load(std::move(*bytes), kDefaultEncoding);
        // Both callbacks hold references to this iteration's locals, so they are detached before
        // the failure check can leave it.
        engine::Log::Unsubscribe(token);
        csv.SetNoteSink(nullptr);
        if (!loaded) {
            Report(file, csv.FailLine(), true, LoadFailure(csv));
            continue;
        }
        // The program names in the header set the expected width. A row that differs from it is a
        // warning on its own line, and the table stays loaded.
        const size_t width = csv.m_strArrEName.size();
        for (int row = 0; row < csv.GetRows(); ++row) {
            const size_t cells = csv.m_dt.Cells(row).size();
            if (cells != width)
                Report(file, csv.m_dt.Line(row), false,
                       "the row has " + std::to_string(cells) + " cells, the header names " +
                           std::to_string(width) + " columns");
        }
    }
}

void ContentChecker::Resolve(const Ref& ref) {
    auto report = [&](const std::string& text) {
        Report(ref.file, ref.line, true, ref.where + ": " + text);
    };
    const std::string id = std::to_string(ref.id);
    switch (ref.kind) {
        // 45000 lies in no range and is an error; 105000 is an animator id with no table to
        // search, so it passes; 125000 needs a row in the sound event table.
        case RefKind::GridEvent: {
            const EventRange* range = nullptr;
            for (const EventRange& r : kRanges)
                if (ref.id >= r.low && ref.id <= r.high) {
                    range = &r;
                    break;
                }
            if (range == nullptr) {
                report("grid event " + id + " lies in no event range");
            } else if (range->table >= 0 &&
                       !HasEventRow(static_cast<eCsvType>(range->table), ref.id)) {
                report("grid event " + id + " (" + range->kind + ") has no row in " +
                       TableName(static_cast<eCsvType>(range->table)));
            }
            return;
        }
        case RefKind::MapArea:
            if (!Table<CsvMapAreaConfig>(eCsvType::MapAreaConfig)->GetData(ref.id))
                report("map area " + id + " is not in " + TableName(eCsvType::MapAreaConfig));
            return;
        case RefKind::GridItem:
            if (!Table<CsvGridItemConfig>(eCsvType::GridItemConfig)->GetData(ref.id))
                report("grid item " + id + " is not in " + TableName(eCsvType::GridItemConfig));
            return;
        case RefKind::GridType:
            if (!Table<CsvGridResConfig>(eCsvType::GridResConfig)->GetData(ref.id))
                report("grid type " + id + " is not in " + TableName(eCsvType::GridResConfig));
            return;
        case RefKind::BuildingType:
            if (!Table<CsvBuildBaseConfig>(eCsvType::BuildBaseConfig)->m_dicData.Find(ref.id))
                report("building type " + id + " is not in " +
                       TableName(eCsvType::BuildBaseConfig));
            return;
        // The tests run from general to specific and stop at the first failure, so one reference
        // gives at most one problem. With MaxLevel 3, level 4 fails against the base table, while
        // level 3 goes on to need its entry in the cost table.
        case RefKind::BuildingLevel: {
            const auto* base =
                Table<CsvBuildBaseConfig>(eCsvType::BuildBaseConfig)->m_dicData.Find(ref.id);
            const auto* cost =
                Table<CsvBuildCostConfig>(eCsvType::BuildCostConfig)->m_dicData.Find(ref.id);
            const std::string level = std::to_string(ref.level);
            if (base == nullptr)
                report("building type " + id + " is not in " +
                       TableName(eCsvType::BuildBaseConfig));
            else if (ref.level < 1 || ref.level > base->MaxLevel)
                report("building " + id + " has no level " + level + " (MaxLevel " +
                       std::to_string(base->MaxLevel) + " in " +
                       TableName(eCsvType::BuildBaseConfig) + ")");
            else if (cost == nullptr || !cost->CostDatas.Find(ref.level))
                report("building " + id + " has no level " + level + " in " +
                       TableName(eCsvType::BuildCostConfig));
            return;
        }
        case RefKind::ResourceType:
            if (!Table<CsvGameResConfig>(eCsvType::GameResConfig)->GetData(ref.id))
                report("resource type " + id + " is not in " + TableName(eCsvType::GameResConfig));
            return;
        case RefKind::TalkId:
            if (!Table<CsvTalkConfig>(eCsvType::TalkConfig)->m_dicData.Find(ref.id))
                report("talk " + id + " has no steps in " + TableName(eCsvType::TalkConfig));
            return;
        case RefKind::ResourcePath: {
            const engine::Package* package = engine::Package::Current();
            // LoadTables has already reported the missing package.
            if (package == nullptr) return;
            const auto found = package->Find(ref.path);
            if (found.fault != engine::Package::Fault::None) report(found.message);
            return;
        }
    }
}

std::vector<ContentChecker::Problem> ContentChecker::Problems() const {
    // The settings, then the tables in table order, then anything else as first met.
    std::map<std::string, size_t> fileOrder;
    // try_emplace keeps the first position given to a name, and the map's size before the
    // insertion is the next free one: the settings get 0, the first table 1.
    fileOrder.try_emplace("settings.json", 0);
    for (const std::string& file : m_tableFiles)
        fileOrder.try_emplace(file, fileOrder.size());
    // Gives every remaining file a position, so the at() calls in the comparison cannot throw.
    for (const Problem& p : m_problems)
        fileOrder.try_emplace(p.file, fileOrder.size());
    std::vector<Problem> sorted = m_problems;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Problem& a, const Problem& b) {
        const size_t fa = fileOrder.at(a.file), fb = fileOrder.at(b.file);
        return fa != fb ? fa < fb : a.line < b.line;
    });
    return sorted;
}

int ContentChecker::ErrorCount() const {
    return static_cast<int>(std::count_if(m_problems.begin(), m_problems.end(),
                                          [](const Problem& p) { return p.error; }));
}

int ContentChecker::WarningCount() const {
    return static_cast<int>(m_problems.size()) - ErrorCount();
}

}  // namespace app
