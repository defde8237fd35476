// The CSV reader under each of the 21 tables: the first byte picks the table, the rest is
// the file. Any bytes load or are refused with log lines; no crash, leak or undefined
// behaviour, and a loaded table answers for every row and column it reports. The same text
// loaded with its work split in parts over threads (parts of a few bytes and rows) must give
// the same result, rows, lines and log lines as the load on one thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/CsvManager.h"

namespace {

std::vector<std::string> g_log;

// Result, failing line, every row with its line and cells, and the log of one load.
std::vector<std::string> Observe(const CsvHelper::CsvExWrapper& table, bool loaded) {
    const CsvHelper::CsvEx& csv = table.m_csv;
    std::vector<std::string> seen = g_log;
    seen.push_back(std::to_string(loaded) + " " + std::to_string(csv.FailLine()));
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
    const bool loaded = table->Load(text, kDefaultEncoding);
    const std::vector<std::string> one = Observe(*table, loaded);
    g_log.clear();
    auto split = CsvManager::CreateCsv(type);
    split->m_csv.SetLoadThreads(3, {8, 2});
    const bool splitLoaded = split->Load(text, kDefaultEncoding);
    if (Observe(*split, splitLoaded) != one) __builtin_trap();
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
