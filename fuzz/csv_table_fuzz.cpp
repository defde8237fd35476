// The CSV reader under each of the 21 tables: the first byte picks the table, the rest is
// the file. Any bytes load or are refused with log lines; no crash, leak or undefined
// behaviour, and a loaded table answers for every row and column it reports.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/CsvManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = engine::Log::Subscribe([](const engine::LogMessage&) {});
    (void)quiet;
    if (size == 0) return 0;
    using namespace CsvHelper;
    CsvManager& manager = CsvManager::GetInstance();
    manager.CreateTables();
    const auto type = static_cast<eCsvType>(data[0] % kCsvTypeCount);
    CsvExWrapper* table = manager.GetCsvBase(type);
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!table->Load(std::move(text), kDefaultEncoding)) return 0;
    const CsvEx& csv = table->m_csv;
    for (int row = 0; row < csv.GetRows(); ++row)
        for (size_t col = 0; col < csv.m_dt.Cells(row).size(); ++col) {
            (void)csv.GetData(row, static_cast<int>(col));
            (void)csv.GetIntData(row, static_cast<int>(col));
        }
    return 0;
}
