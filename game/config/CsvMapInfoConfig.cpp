#include "game/config/CsvMapInfoConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace CsvHelper {

void CsvMapInfoConfig::_Load() {
    m_dicData.Reserve(static_cast<size_t>(m_csv.GetRows()));
    std::vector<int> types;
    ForEachRow([&](int row) {
        const int x = m_csv.GetIntData(row, PosX);
        const int y = m_csv.GetIntData(row, PosY);
        CsvMapData& d = m_dicData.Append(Key(x, y));
        d.PosX = x;
        d.PosY = y;
        d.GridType = m_csv.GetIntData(row, GridType);
        d.GroundStatus = static_cast<eGroundStatus>(m_csv.GetIntData(row, GridStatus));
        d.CloudStatus = static_cast<CsvHelper::eCloudStatus>(m_csv.GetIntData(row, CloudStatus));
        types.clear();
        m_csv.AppendIntArrData(row, SpecificBuildType, '|', types);
        d.SpecificBuildType = m_ints.Add(types);
        d.ItemPath = m_csv.GetData(row, ItemPath);
    });
    // A map has one row per cell: indexing them in one pass after reading is much faster
    // than row by row. Each row makes one record, so a record's position is its row.
    m_dicData.Index([this](size_t row, const CsvMapData& d) {
        m_csv.SetCurrentRow(static_cast<int>(row));
        engine::Log::Error(engine::Format("地图表有重复的配置字段 x:%d y:%d", d.PosX, d.PosY));
    });
    m_csv.SetCurrentRow(-1);
}

}  // namespace CsvHelper
