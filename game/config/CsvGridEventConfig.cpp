#include "game/config/CsvGridEventConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvGridEventConfig::_Load() {
    const int rows = m_csv.GetRows();
    m_dicData.Reserve(static_cast<size_t>(rows));
    // Every item of an event cell gives one pair, empty items included.
    size_t gridBound = 0, pairBound = 0;
    for (int row = 0; row < rows; ++row) {
        gridBound += (m_csv.GetData(row, Grids).size() + 1) / 2;
        const std::string_view events = m_csv.GetData(row, EventData);
        pairBound += static_cast<size_t>(std::count(events.begin(), events.end(), '|')) + 1;
    }
    m_grids.Begin(gridBound);
    m_pairs.Begin(pairBound);
    std::vector<std::string_view> items;
    ForEachRow([&](int row) {
        const int index = m_csv.GetIntData(row, Index);
        CsvGridEventData& d = m_dicData.Append(index);
        d.Index = index;
        d.UseLocalPos = m_csv.GetBoolData(row, UseLocalPos);
        const size_t firstGrid = m_grids.Items().size();
        m_csv.AppendIntArrData(row, Grids, '|', m_grids.Items());
        d.Grids = m_grids.Since(firstGrid);
        // An empty cell is one malformed item: the pair (-1, -1), which nothing runs.
        CsvEx::Split(m_csv.GetData(row, EventData), '|', items);
        std::vector<MapEventPair>& pairs = m_pairs.Items();
        const size_t firstPair = pairs.size();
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
        d.EventData = m_pairs.Since(firstPair);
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
