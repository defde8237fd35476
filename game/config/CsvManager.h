#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/eCsvType.h"
#include "game/frame/BaseSingleton.h"

namespace CsvHelper {

constexpr int kCsvTypeCount = static_cast<int>(eCsvType::CsvEnd);

/// Owns every configuration table of the hex game. Init (first step of the hex-game
/// start-up) loads all 21 tables from the current package; afterwards every manager looks
/// its configuration up through GetCsv.
class CsvManager : public game::BaseSingleton<CsvManager> {
    friend class game::BaseSingleton<CsvManager>;

public:
    /// Loads every table of the current package. A table whose text is missing or fails its
    /// checks stays empty; the log says why, and loading goes on with the next one.
    /// A table whose text is unchanged stays as it is (its records where they were); one whose
    /// text changed is built anew, and the old one lives on while a TableHold of it is kept
    /// (records may be held across hex-game starts) and is freed with the last hold.
    /// Large tables load side by side on a few threads (LoadThreadsFor); what they log comes
    /// out as a load on one thread would log it, table by table, once all are read.
    void Init() override;

    void RegisterCsv(eCsvType csvType, std::unique_ptr<CsvExWrapper> wrapper);

    /// The table of that type if it is of class T, otherwise null (also before Init).
    template <class T>
    T* GetCsv(eCsvType csvType) const {
        const int i = static_cast<int>(csvType);
        if (i < 0 || i >= kCsvTypeCount) return nullptr;
        return dynamic_cast<T*>(allCsvMaps[static_cast<size_t>(i)].get());
    }
    CsvExWrapper* GetCsvBase(eCsvType csvType) const { return GetCsv<CsvExWrapper>(csvType); }
    /// A hold of the table of that type; empty when there is none.
    TableHold Hold(eCsvType csvType) const;

    /// MaxLevel of the building type, or -1 (the building table logs the miss).
    int GetBuildMaxLevel(int buildId) const;

    /// "x:y" as a cell; anything else is (-2147483648, -2147483648), a cell no map has.
    static engine::Int2 Str2Vector2(std::string_view str);

    /// A new, empty table of the type's class; null for CsvEnd.
    static std::unique_ptr<CsvExWrapper> CreateCsv(eCsvType csvType);
    /// The member name of a type ("MapInfoConfig"), and back; -1 when unknown.
    static std::string_view TypeName(eCsvType csvType);
    static int TypeByName(std::string_view name);
    /// File extensions a table's text resource may have.
    static std::span<const std::string_view> TableExtensions();

    // A fresh load in two halves, for tools that watch each table load and for benchmarks.
    // CreateTables replaces the current tables (each freed unless held).
    void CreateTables();
    bool LoadTable(eCsvType csvType);
    /// LoadTable of every table, on LoadThreadsFor(their text) threads, logging as Init does.
    void LoadTables();

    /// Threads a load of every table uses: min(4, hardware threads) unless set. The threads
    /// are kept for the program's life. 1 loads on the calling thread alone, logging as it
    /// goes; 0 goes back to the default.
    static void SetLoadThreads(int threads);
    static int LoadThreads();
    /// The threads a load of tables with `bytes` of text in all uses: LoadThreads() once set,
    /// otherwise only from the size at which loading side by side pays, 1 below it.
    static int LoadThreadsFor(size_t bytes);

    std::array<std::shared_ptr<CsvExWrapper>, kCsvTypeCount> allCsvMaps;
    std::array<std::string, kCsvTypeCount> CsvPaths;

    /// Tables replaced by a later Init that are still held.
    size_t RetiredCount() const;

private:
    CsvManager();

    // What a table was loaded from: whether there was text, its size and hash.
    struct Source {
        bool found = false;
        size_t size = 0;
        size_t hash = 0;
        bool operator==(const Source&) const = default;
    };
    std::optional<std::string> ReadTableText(eCsvType csvType) const;
    bool LoadTable(eCsvType csvType, std::optional<std::string> text);
    // Reads every table's text, then runs load(i, text) for every table and finish(i) in
    // table order on the calling thread. With more than one thread the loads run side by
    // side, largest tables first: a load may change only its own table's state, and its log
    // lines are delivered just before its finish.
    template <class Load, class Finish>
    void ForEachTable(Load&& load, Finish&& finish);

    std::array<std::optional<Source>, kCsvTypeCount> m_sources;
    // Replaced tables, alive while held; pruned as they go.
    mutable std::vector<std::weak_ptr<CsvExWrapper>> m_retired;
    void Retire(std::shared_ptr<CsvExWrapper> table);
};

}  // namespace CsvHelper
