#include "game/config/CsvGridEventConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvGridEventConfig::_Load() {
    m_dicData.Reserve(static_cast<size_t>(m_csv.GetRows()));
    std::vector<int> grids;
    std::vector<MapEventPair> pairs;
    std::vector<std::string_view> items;
    ForEachRow([&](int row) {
        const int index = m_csv.GetIntData(row, Index);
        CsvGridEventData& d = m_dicData.Append(index);
        d.Index = index;
        d.UseLocalPos = m_csv.GetBoolData(row, UseLocalPos);
        grids.clear();
        m_csv.AppendIntArrData(row, Grids, '|', grids);
        d.Grids = m_grids.Add(grids);
        // An empty cell is one malformed item: the pair (-1, -1), which nothing runs.
        CsvEx::Split(m_csv.GetData(row, EventData), '|', items);
        pairs.clear();
        for (std::string_view item : items) {
            MapEventPair pair;
            std::string_view type, param;
            if (CsvCompound::SplitPair(item, type, param)) {
                pair.eventType = CsvCompound::Int(m_csv, type);
                pair.eventParam = CsvCompound::Int(m_csv, param);
            } else if (!item.empty()) {
                CsvCompound::NoteItem(m_csv, EventData, item, "type:param");
            }
            pairs.push_back(pair);
        }
        d.EventData = m_pairs.Add(pairs);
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
