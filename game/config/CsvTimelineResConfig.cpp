/*
 * Loads one timeline resource record per row, keyed by timeline id, and parses its optional grid
 * position.
 */
#include "game/config/CsvTimelineResConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvTimelineResConfig::_Load() {
    ForEachRow([this](int row) {
        CsvTLResData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResPath = m_csv.GetData(row, ResPath);
        const std::string_view cell = m_csv.GetData(row, GridPos);
        // An empty cell is allowed and leaves GridPos at its default. 3:7 becomes {3, 7}; a cell
        // with another number of parts, such as 1:2:3, is logged, but its record is still added
        // with the default position.
        if (!cell.empty()) {
            const auto parts = CsvCompound::Split(cell, ':');
            if (parts.size() == 2)
                d.GridPos = {CsvCompound::Int(m_csv, parts[0]), CsvCompound::Int(m_csv, parts[1])};
            else
                engine::Log::Error("TimelineRes表 GridPos有问题,行数index:" +
                                   std::to_string(d.Index));
        }
        d.NeedDestroy = m_csv.GetBoolData(row, NeedDestroy);
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("TimelineRes表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
