// The CSV reader under each of the 21 tables: the first byte picks the table, the rest is
// the file. Any bytes load or are refused with log lines; no crash, leak or undefined
// behaviour, and a loaded table answers for every row and column it reports. The same text
// loaded as the game does (the map and the grid events reading their plain lines straight
// from the text) must give the same result, rows, lines, log lines and records as a load
// that splits every line and reads it with the cell readers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"

namespace {

std::vector<std::string> g_log;

// The records of the tables that can read their rows straight, each with whether its key
// finds it.
void ObserveRecords(const CsvHelper::CsvExWrapper& table, std::vector<std::string>& seen) {
    using namespace CsvHelper;
    auto list = [](const auto& items, auto&& item) {
        std::string out;
        for (const auto& i : items)
            out += item(i) + ";";
        return out;
    };
    auto number = [](int v) { return std::to_string(v); };
    if (const auto* map = dynamic_cast<const CsvMapInfoConfig*>(&table)) {
        for (const auto& [key, d] : map->GetAllData())
            seen.push_back(std::to_string(map->GetData(d.PosX, d.PosY) == &d) + number(d.PosX) +
                           "," + number(d.PosY) + "," + number(d.GridType) + "," +
                           number(static_cast<int>(d.GroundStatus)) + "," +
                           number(static_cast<int>(d.CloudStatus)) + "," +
                           list(d.SpecificBuildType, number) + "," + std::string(d.ItemPath));
    } else if (const auto* events = dynamic_cast<const CsvGridEventConfig*>(&table)) {
        for (const auto& [key, d] : events->m_dicData)
            seen.push_back(std::to_string(events->GetData(d.Index) == &d) + number(d.Index) + "," +
                           number(d.UseLocalPos) + "," + list(d.Grids, number) + "," +
                           list(d.EventData, [&](const MapEventPair& p) {
                               return number(p.eventType) + ":" + number(p.eventParam);
                           }));
    }
}

// Result, failing line, records, every row with its line and cells, and the log of one load.
std::vector<std::string> Observe(const CsvHelper::CsvExWrapper& table, bool loaded) {
    const CsvHelper::CsvEx& csv = table.m_csv;
    std::vector<std::string> seen = g_log;
    seen.push_back(std::to_string(loaded) + " " + std::to_string(csv.FailLine()));
    ObserveRecords(table, seen);
    for (int row = 0; row < csv.GetRows(); ++row) {
        std::string line = std::to_string(csv.m_dt.Line(row));
        for (std::string_view cell : csv.m_dt.Cells(row))
            line.append("|").append(cell);
        seen.push_back(std::move(line));
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int capture =
        engine::Log::Subscribe([](const engine::LogMessage& m) { g_log.push_back(m.text); });
    (void)capture;
    if (size == 0) return 0;
    using namespace CsvHelper;
    CsvManager& manager = CsvManager::GetInstance();
    manager.CreateTables();
    const auto type = static_cast<eCsvType>(data[0] % kCsvTypeCount);
    CsvExWrapper* table = manager.GetCsvBase(type);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    g_log.clear();
    table->m_csv.SetPlainLines(false);
    const bool loaded = table->Load(text, kDefaultEncoding);
    const std::vector<std::string> one = Observe(*table, loaded);
    {
        g_log.clear();
        auto straight = CsvManager::CreateCsv(type);
        const bool straightLoaded = straight->Load(text, kDefaultEncoding);
        if (Observe(*straight, straightLoaded) != one) __builtin_trap();
    }
    g_log.clear();

    if (!loaded) return 0;
    const CsvEx& csv = table->m_csv;
    for (int row = 0; row < csv.GetRows(); ++row)
        for (size_t col = 0; col < csv.m_dt.Cells(row).size(); ++col) {
            (void)csv.GetData(row, static_cast<int>(col));
            (void)csv.GetIntData(row, static_cast<int>(col));
        }
    return 0;
}
