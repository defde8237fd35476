#include "game/config/CsvMapInfoConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace CsvHelper {

void CsvMapInfoConfig::_Load() {
    m_dicData.Reserve(static_cast<size_t>(m_csv.GetRows()));
    ForEachRow([this](int row) {
        CsvMapData d;
        d.PosX = m_csv.GetIntData(row, PosX);
        d.PosY = m_csv.GetIntData(row, PosY);
        d.GridType = m_csv.GetIntData(row, GridType);
        d.GroundStatus = static_cast<eGroundStatus>(m_csv.GetIntData(row, GridStatus));
        d.CloudStatus = static_cast<CsvHelper::eCloudStatus>(m_csv.GetIntData(row, CloudStatus));
        d.SpecificBuildType = m_csv.GetIntArrData(row, SpecificBuildType, '|');
        d.ItemPath = m_csv.GetData(row, ItemPath);
        const int x = d.PosX, y = d.PosY;
        if (!m_dicData.TryAdd(Key(x, y), std::move(d)))
            engine::Log::Error(engine::Format("地图表有重复的配置字段 x:%d y:%d", x, y));
    });
}

}  // namespace CsvHelper
