#include "game/config/CsvGridEventConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvGridEventConfig::_Load() {
    m_dicData.Reserve(static_cast<size_t>(m_csv.GetRows()));
    std::vector<std::string_view> items;
    std::vector<std::string_view> parts;
    ForEachRow([&](int row) {
        CsvGridEventData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.UseLocalPos = m_csv.GetBoolData(row, UseLocalPos);
        d.Grids = m_csv.GetIntArrData(row, Grids, '|');
        // An empty cell is one malformed item: the pair (-1, -1), which nothing runs.
        CsvEx::Split(m_csv.GetData(row, EventData), '|', items);
        d.EventData.reserve(items.size());
        for (std::string_view item : items) {
            MapEventPair pair;
            CsvEx::Split(item, ':', parts);
            if (parts.size() == 2) {
                pair.eventType = CsvCompound::Int(m_csv, parts[0]);
                pair.eventParam = CsvCompound::Int(m_csv, parts[1]);
            } else if (!item.empty()) {
                CsvCompound::NoteItem(m_csv, EventData, item, "type:param");
            }
            d.EventData.push_back(pair);
        }
        const int key = d.Index;
        m_dicData.Append(key, std::move(d));
    });
    // Grid events come by the ten thousand: indexing them in one pass after reading is much
    // faster than row by row. Each row makes one record, so a record's position is its row.
    m_dicData.Index([this](size_t row, const CsvGridEventData& d) {
        m_csv.SetCurrentRow(static_cast<int>(row));
        engine::Log::Error("格子事件表有重复的配置字段:" + std::to_string(d.Index));
    });
    m_csv.SetCurrentRow(-1);
}

}  // namespace CsvHelper
