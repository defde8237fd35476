/*
 * Reads the config tables' texts from the open package and turns them into typed tables, side by
 * side when the texts are large. `Init` builds new tables apart and swaps them in on the calling
 * thread, skipping those whose text has not changed; `CreateTables` followed by `LoadTables`
 * instead fills registered tables in place. Both loads go through `ForEachTable`, which keeps logs
 * and faults in table order. A replaced table lives on while someone holds it, and the manager
 * tracks it by a weak reference.
 */
#include "game/config/CsvManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "game/config/CsvAnimeEventConfig.h"
#include "game/config/CsvBattleUnitConfig.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvBuildResProduceConfig.h"
#include "game/config/CsvBuildingEventConfig.h"
#include "game/config/CsvCompound.h"
#include "game/config/CsvGameResConfig.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvGridResConfig.h"
#include "game/config/CsvMapAreaConfig.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/config/CsvPanelEventCfg.h"
#include "game/config/CsvParts.h"
#include "game/config/CsvPlayerEventConfig.h"
#include "game/config/CsvSoundEventConfig.h"
#include "game/config/CsvTalkConfig.h"
#include "game/config/CsvTalkEventConfig.h"
#include "game/config/CsvTimelineEventCfg.h"
#include "game/config/CsvTimelineResConfig.h"
#include "game/config/CsvUIEventConfig.h"

namespace CsvHelper {
namespace {

// What is known of a table before it is loaded; `create` is a plain function pointer, so the whole
// list can be constexpr.
struct TypeInfo {
    std::string_view name;
    std::string_view path;
    std::unique_ptr<CsvExWrapper> (*create)();
};

// Gives every table the same function type: `CreateCsv` returns a pointer to its own class, and a
// function pointer to it would not convert to `create`.
template <class T>
std::unique_ptr<CsvExWrapper> Make() {
    return T::CreateCsv();
}

// Indexed by the value of eCsvType, so the rows must stay in the order of the enum. The paths
// carry no extension.
constexpr TypeInfo kTypes[kCsvTypeCount] = {
    {"BattleUnitConfig", "CsvConfig/BuildConfig/战斗单位属性表_BattleUnitCfg",
     Make<CsvBattleUnitConfig>},
    {"BuildBaseConfig", "CsvConfig/BuildConfig/建筑基础属性表_BuildBaseCfg",
     Make<CsvBuildBaseConfig>},
    {"BuildCostConfig", "CsvConfig/BuildConfig/建筑建造信息表_BuildCostCfg",
     Make<CsvBuildCostConfig>},
    {"BuildResProduceConfig", "CsvConfig/BuildConfig/建筑资源产出表_BuildResProduceCfg",
     Make<CsvBuildResProduceConfig>},
    {"BuildFixConfig", "CsvConfig/BuildConfig/建筑修复信息表_BuildFixCfg", Make<CsvBuildFixConfig>},
    {"GameResConfig", "CsvConfig/BuildConfig/游戏资源表_GameResCfg", Make<CsvGameResConfig>},
    {"UIEventConfig", "CsvConfig/MapConfig/UI事件表_UIEventCfg", Make<CsvUIEventConfig>},
    {"GridResConfig", "CsvConfig/MapConfig/地块属性表_GridResCfg", Make<CsvGridResConfig>},
    {"MapInfoConfig", "CsvConfig/MapConfig/地图表_MapInfoCfg", Make<CsvMapInfoConfig>},
    {"AnimeEventConfig", "CsvConfig/MapConfig/动画事件表_AnimeEventCfg", Make<CsvAnimeEventConfig>},
    {"MapAreaConfig", "CsvConfig/MapConfig/格子区域表_MapAreaCfg", Make<CsvMapAreaConfig>},
    {"GridEventConfig", "CsvConfig/MapConfig/格子事件表_GridEventCfg", Make<CsvGridEventConfig>},
    {"GridItemConfig", "CsvConfig/MapConfig/格子物品表_GridItemCfg", Make<CsvGridItemConfig>},
    {"TimelineEventConfig", "CsvConfig/MapConfig/Timeline事件表_TimelineEventCfg",
     Make<CsvTimelineEventCfg>},
    {"TimelineResConfig", "CsvConfig/MapConfig/Timeline资源表_TimelineResCfg",
     Make<CsvTimelineResConfig>},
    {"PlayerEventConfig", "CsvConfig/MapConfig/主角事件表_PlayerEventCfg",
     Make<CsvPlayerEventConfig>},
    {"BuildingEventConfig", "CsvConfig/MapConfig/建筑事件表_BuildingEventCfg",
     Make<CsvBuildingEventConfig>},
    {"PanelEventCfg", "CsvConfig/MapConfig/界面事件表_PanelEventCfg", Make<CsvPanelEventCfg>},
    {"SoundEventCfg", "CsvConfig/MapConfig/音效事件表_SoundEventCfg", Make<CsvSoundEventConfig>},
    {"TalkConfig", "CsvConfig/GuideConfig/聊天表_TalkConfig", Make<CsvTalkConfig>},
    {"TalkEventConfig", "CsvConfig/GuideConfig/聊天事件表_TalkEventConfig",
     Make<CsvTalkEventConfig>},
};

constexpr std::string_view kTableExtensions[] = {".csv", ".txt", ".bytes"};

// The map and its grid events have a row per map cell and take most of a load: started
// first, they do not leave one thread finishing alone at the end. The map, the longer of
// the two, goes first.
constexpr eCsvType kLargeFirst[] = {eCsvType::MapInfoConfig, eCsvType::GridEventConfig};

// The tables' text from which loading them side by side pays (measured with the table
// benchmark's packages of several sizes): below it, handing tables to other threads costs
// more than it saves, and the shipped tables (10 KB) load fastest on the calling thread.
constexpr size_t kThreadsFromBytes = 512 * 1024;

// 0 leaves the choice to `LoadThreads` and `LoadThreadsFor`. It is shared by all managers, hence
// atomic.
std::atomic<int> g_loadThreads{0};

}  // namespace

// `ReadTableText` goes by these copies, not by `kTypes`, so a path changed here counts from the
// next read on.
CsvManager::CsvManager() {
    for (int i = 0; i < kCsvTypeCount; ++i)
        CsvPaths[static_cast<size_t>(i)] = std::string(kTypes[i].path);
}

void CsvManager::SetLoadThreads(int threads) {
    g_loadThreads = std::max(threads, 0);
}

// A set number is capped at one thread per table. Otherwise the hardware decides, from 1 to 4;
// `hardware_concurrency` may give 0 when it does not know, which becomes 1.
int CsvManager::LoadThreads() {
    if (const int set = g_loadThreads; set > 0) return std::min(set, kCsvTypeCount);
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// A number set by `SetLoadThreads` wins over the size: 100 KB loads on one thread by default, but
// on three if three were set.
int CsvManager::LoadThreadsFor(size_t bytes) {
    if (g_loadThreads > 0 || bytes >= kThreadsFromBytes) return LoadThreads();
    return 1;
}

// Calls `load(i, text)` for each table, perhaps on several threads at once, and `finish(i)` on the
// calling thread only. So `load` may write just what belongs to table i, while `finish` may change
// shared state.
template <class Load, class Finish>
void CsvManager::ForEachTable(Load&& load, Finish&& finish) {
    // Every text is read first, to know the size of the load; what reading logs comes out
    // just before what its table's load logs.
    std::array<std::optional<std::string>, kCsvTypeCount> texts;
    std::array<std::vector<engine::LogMessage>, kCsvTypeCount> logs;
    size_t bytes = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        engine::LogHold hold;
        texts[i] = ReadTableText(static_cast<eCsvType>(i));
        logs[i] = hold.Take();
        if (texts[i]) bytes += texts[i]->size();
    }
    const int threads = LoadThreadsFor(bytes);
    // Tables are loaded in index order here, so their messages need no holding back. An exception
    // from `load` goes straight to the caller and the later tables are not loaded.
    if (threads == 1) {
        for (size_t i = 0; i < texts.size(); ++i) {
            engine::LogHold::Deliver(logs[i]);
            load(static_cast<int>(i), std::move(texts[i]));
            finish(static_cast<int>(i));
        }
        return;
    }
    // The large tables, then the others by index: with those two at 8 and 11 this gives 8, 11, 0,
    // 1 and so on.
    std::array<int, kCsvTypeCount> order{};
    int n = 0;
    for (eCsvType type : kLargeFirst)
        order[static_cast<size_t>(n++)] = static_cast<int>(type);
    // Only the n entries already filled are searched; the rest are still 0 and would pass for
    // table 0.
    for (int i = 0; i < kCsvTypeCount; ++i)
        if (std::find(order.begin(), order.begin() + n, i) == order.begin() + n)
            order[static_cast<size_t>(n++)] = i;

    std::array<std::exception_ptr, kCsvTypeCount> faults;
    std::atomic<int> next{0};
    // Each run takes the next table until none is left, so it does not matter how many runs there
    // are. `fetch_add` gives an index to one run only, which is why the slots of `texts`, `logs`
    // and `faults` need no lock.
    auto work = [&] {
        for (int k; (k = next.fetch_add(1)) < kCsvTypeCount;) {
            const size_t i = static_cast<size_t>(order[static_cast<size_t>(k)]);
            engine::LogHold hold;
            // Caught here so that the table's messages are still collected and the other tables
            // still load; the fault is thrown again below, on the calling thread.
            try {
                load(static_cast<int>(i), std::move(texts[i]));
            } catch (...) {
                faults[i] = std::current_exception();
            }
            std::vector<engine::LogMessage> loadLog = hold.Take();
            logs[i].insert(logs[i].end(), std::make_move_iterator(loadLog.begin()),
                           std::make_move_iterator(loadLog.end()));
        }
    };
    // On the threads kept for loading; with none to be had, the calling thread does it all.
    detail::RunPartsOnPool(threads, [&](int) { work(); });
    // Back in table order, whatever order the loads ended in. At the first fault its messages come
    // out, then it is thrown: earlier tables are finished, later ones are not.
    for (size_t i = 0; i < static_cast<size_t>(kCsvTypeCount); ++i) {
        engine::LogHold::Deliver(logs[i]);
        if (faults[i]) std::rethrow_exception(faults[i]);
        finish(static_cast<int>(i));
    }
}

// Can be called again to reload: the current tables stay in place until their replacements are
// built.
void CsvManager::Init() {
    // What each load found, for the calling thread to put in place.
    struct Loaded {
        Source source;
        std::unique_ptr<CsvExWrapper> table;  // null when the text is unchanged
    };
    std::array<Loaded, kCsvTypeCount> loaded;
    ForEachTable(
        [&](int i, std::optional<std::string> text) {
            const auto type = static_cast<eCsvType>(i);
            Loaded& out = loaded[static_cast<size_t>(i)];
            // Size and hash stand for the text in the comparison. They must be taken before the
            // text is moved into the table below.
            if (text) out.source = {true, text->size(), std::hash<std::string_view>()(*text)};
            // The same text: the records stay where they are.
            if (allCsvMaps[static_cast<size_t>(i)] &&
                m_sources[static_cast<size_t>(i)] == out.source)
                return;
            // Without a text the new table is put in place empty.
            out.table = CreateCsv(type);
            if (text) out.table->Load(std::move(*text), kDefaultEncoding);
        },
        [&](int i) {
            Loaded& in = loaded[static_cast<size_t>(i)];
            // Unchanged: the table and its source stay, and pointers to its records remain valid.
            if (!in.table) return;
            auto& table = allCsvMaps[static_cast<size_t>(i)];
            Retire(std::move(table));
            table = std::move(in.table);
            m_sources[static_cast<size_t>(i)] = in.source;
        });
}

// Puts a new, empty table in every slot. The sources are cleared too, or a later `Init` could take
// the empty tables for up to date.
void CsvManager::CreateTables() {
    for (auto& table : allCsvMaps)
        Retire(std::move(table));
    m_sources = {};
    for (int i = 0; i < kCsvTypeCount; ++i)
        RegisterCsv(static_cast<eCsvType>(i), CreateCsv(static_cast<eCsvType>(i)));
}

std::optional<std::string> CsvManager::ReadTableText(eCsvType csvType) const {
    const std::string& path = CsvPaths[static_cast<size_t>(csvType)];
    const engine::Package* package = engine::Package::Current();
    if (package == nullptr) {
        engine::Log::Error("CsvManager: no package is open; table '" + path + "' stays empty");
        return std::nullopt;
    }
    return package->LoadText(path, kTableExtensions);
}

bool CsvManager::LoadTable(eCsvType csvType) {
    return LoadTable(csvType, ReadTableText(csvType));
}

// Loads into the table already registered. One that was loaded before returns true without taking
// the new text, so a refresh needs `CreateTables` first, or `Init`.
bool CsvManager::LoadTable(eCsvType csvType, std::optional<std::string> text) {
    CsvExWrapper* table = GetCsvBase(csvType);
    if (table == nullptr || !text) return false;
    return table->Load(std::move(*text), kDefaultEncoding);
}

void CsvManager::LoadTables() {
    ForEachTable(
        [this](int i, std::optional<std::string> text) {
            LoadTable(static_cast<eCsvType>(i), std::move(text));
        },
        [](int) {});
}

void CsvManager::RegisterCsv(eCsvType csvType, std::unique_ptr<CsvExWrapper> wrapper) {
    const int i = static_cast<int>(csvType);
    if (i < 0 || i >= kCsvTypeCount) return;
    auto& table = allCsvMaps[static_cast<size_t>(i)];
    Retire(std::move(table));
    table = std::move(wrapper);
    // The new table did not come from the text noted here, so the note must not make `Init` skip
    // it.
    m_sources[static_cast<size_t>(i)].reset();
}

// The table is freed here unless held; a held one is freed with its last hold.
void CsvManager::Retire(std::shared_ptr<CsvExWrapper> table) {
    if (!table) return;
    std::erase_if(m_retired, [](const auto& t) { return t.expired(); });
    // The parameter itself counts as one owner; more than one means a hold is left. The entry is
    // weak and does not keep the table alive.
    if (table.use_count() > 1) m_retired.push_back(table);
}

// Entries whose last hold is gone are removed first, so the count is of tables still alive.
size_t CsvManager::RetiredCount() const {
    std::erase_if(m_retired, [](const auto& t) { return t.expired(); });
    return m_retired.size();
}

// Shares ownership, so the table outlasts its replacement by `Init` or `RegisterCsv`. Null for a
// type out of range or an empty slot.
TableHold CsvManager::Hold(eCsvType csvType) const {
    const int i = static_cast<int>(csvType);
    if (i < 0 || i >= kCsvTypeCount) return nullptr;
    return allCsvMaps[static_cast<size_t>(i)];
}

// -1 both when the table is absent and when it has no such building.
int CsvManager::GetBuildMaxLevel(int buildId) const {
    const auto* table = GetCsv<CsvBuildBaseConfig>(eCsvType::BuildBaseConfig);
    if (table == nullptr) return -1;
    const CsvBuildBaseData* data = table->GetData(buildId);
    return data ? data->MaxLevel : -1;
}

// "3:-5" gives (3, -5) and "3:x" gives (3, 0), as an unreadable part counts as 0. An empty text or
// any number of parts but two gives the smallest int twice, which marks "no position".
engine::Int2 CsvManager::Str2Vector2(std::string_view str) {
    constexpr engine::Int2 kNone{-2147483647 - 1, -2147483647 - 1};
    if (str.empty()) return kNone;
    const auto parts = CsvCompound::Split(str, ':');
    if (parts.size() != 2) return kNone;
    int x = 0, y = 0;
    if (!CsvEx::TryParseInt(parts[0], x)) x = 0;
    if (!CsvEx::TryParseInt(parts[1], y)) y = 0;
    return {x, y};
}

// The table comes back unloaded and unregistered; null for a type out of range.
std::unique_ptr<CsvExWrapper> CsvManager::CreateCsv(eCsvType csvType) {
    const int i = static_cast<int>(csvType);
    if (i < 0 || i >= kCsvTypeCount) return nullptr;
    return kTypes[i].create();
}

std::string_view CsvManager::TypeName(eCsvType csvType) {
    const int i = static_cast<int>(csvType);
    if (i == kCsvTypeCount) return "CsvEnd";
    return i >= 0 && i < kCsvTypeCount ? kTypes[i].name : std::string_view();
}

// The reverse of `TypeName` for real tables; "CsvEnd" and unknown names give -1.
int CsvManager::TypeByName(std::string_view name) {
    for (int i = 0; i < kCsvTypeCount; ++i)
        if (kTypes[i].name == name) return i;
    return -1;
}

std::span<const std::string_view> CsvManager::TableExtensions() {
    return kTableExtensions;
}

}  // namespace CsvHelper
