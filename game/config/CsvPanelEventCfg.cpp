/*
 * Loads the panel event table, one record per row keyed by Index; a repeated key is logged and the
 * first record stays.
 */
#include "game/config/CsvPanelEventCfg.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvPanelEventCfg::_Load() {
    ForEachRow([this](int row) {
        CsvPanelEventData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResPath = m_csv.GetData(row, ResPath);
        d.EventType = m_csv.GetIntData(row, EventType);
        // Kept apart from d, which is moved into the call before the log line needs the key.
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("界面事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
