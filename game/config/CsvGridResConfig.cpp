/*
 * Builds one record per cell type, gathering neighbouring model columns into arrays and splitting
 * the event columns at '|'; a repeated index is logged and dropped.
 */
#include "game/config/CsvGridResConfig.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvGridResConfig::_Load() {
    ForEachRow([this](int row) {
        CsvGridData d;
        d.Index = m_csv.GetIntData(row, Index);
        // Steps from column 1 to 3, and the next loop from 4 to 8, so those enum values must stay
        // consecutive.
        for (int i = 0; i < 3; ++i)
            d.GroundResArr[static_cast<size_t>(i)] = m_csv.GetData(row, GroundNormalRes + i);
        for (int i = 0; i < 5; ++i)
            d.CloudResArr[static_cast<size_t>(i)] = m_csv.GetData(row, CloudRes1 + i);
        d.GroundNormalEvents = m_csv.GetIntArrData(row, GroundNormalEvents, '|');
        d.GroundHalfEvents = m_csv.GetIntArrData(row, GroundHalfEvents, '|');
        d.GroundFullEvents = m_csv.GetIntArrData(row, GroundFullEvents, '|');
        d.CloudEvents = m_csv.GetIntArrData(row, CloudEvents, '|');
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("地块属性表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
