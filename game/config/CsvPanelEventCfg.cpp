/*
 * Copies three cells of each row into a record kept under its index; a repeated index is logged
 * and the earlier record stays.
 */
#include "game/config/CsvPanelEventCfg.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvPanelEventCfg::_Load() {
    ForEachRow([this](int row) {
        CsvPanelEventData d;
        d.Index = m_csv.GetIntData(row, 0);
        d.ResPath = m_csv.GetData(row, 1);
        d.EventType = m_csv.GetIntData(row, 2);
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("界面事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
