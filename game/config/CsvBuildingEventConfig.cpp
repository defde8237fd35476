/*
 * Reads the building event table into records keyed by Index and works out which of them carry a
 * guide.
 */
#include "game/config/CsvBuildingEventConfig.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvBuildingEventConfig::_Load() {
    ForEachRow([this](int row) {
        CsvBuildingEventData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.BuildingID = m_csv.GetIntData(row, BuildingID);
        d.Level = m_csv.GetIntData(row, Level);
        d.Damaged = m_csv.GetBoolData(row, Damaged);
        d.IsPrebuild = m_csv.GetBoolData(row, IsPrebuild);
        const std::vector<int> guide = m_csv.GetIntArrData(row, GuideGrid, '|');
        // Exactly two integers make a guide cell: "3|4" gives {3, 4}. Any other count leaves
        // GuideGridValid false and GuideGrid at its default.
        if (guide.size() == 2) {
            d.GuideGrid = {guide[0], guide[1]};
            d.GuideGridValid = true;
            d.GuideValid = true;
        } else if (!guide.empty() && m_csv.HasNoteSink()) {
            m_csv.Note("column 5: a guide cell needs exactly two integers x|y; it is ignored");
        }
        d.GuideEvents = m_csv.GetIntArrData(row, GuideEvents, '|');
        // Events alone are enough for a guide, so GuideValid can be true while GuideGridValid is
        // false.
        if (!d.GuideEvents.empty()) d.GuideValid = true;
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("建筑事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
