/*
 * Builds one record per grid item row, with its model path and delayed events; a row repeating an
 * earlier index is logged and dropped.
 */
#include "game/config/CsvGridItemConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvGridItemConfig::_Load() {
    ForEachRow([this](int row) {
        CsvGridItemData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResPath = m_csv.GetData(row, ResPath);
        d.EventParams = CsvCompound::DelayEvents<ItemEventPair>(m_csv, row, EventData);
        // Taken before the move, as both TryAdd and the message use it.
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("格子物品表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
