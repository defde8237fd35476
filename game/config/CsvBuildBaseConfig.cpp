/*
 * Reads the building base table row by row into one record per building type, keyed by Index, and
 * looks records up by that id. A malformed item, wrong cell count or repeated key is logged
 * without stopping the load. Lookups find nothing until _Load has filled m_dicData.
 */
#include "game/config/CsvBuildBaseConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvBuildBaseConfig::_Load() {
    ForEachRow([this](int row) {
        CsvBuildBaseData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.Name = m_csv.GetData(row, Name);
        d.UpLevelType = m_csv.GetIntData(row, UpLevelType);
        d.MaxLevel = m_csv.GetIntData(row, MaxLevel);
        d.CanBattle = m_csv.GetBoolData(row, CanBattle);
        d.CanDestory = m_csv.GetBoolData(row, CanDestory);
        d.ProductRes = m_csv.GetBoolData(row, ProductRes);
        // Only the second part of an item is kept, so an entry's place comes from item order:
        // "1:2|2:4" gives {2, 4}. A malformed item adds 0 so that later entries keep their places.
        for (std::string_view item : CsvCompound::Split(m_csv.GetData(row, MaxNumByLevel), '|')) {
            const auto parts = CsvCompound::Split(item, ':');
            if (parts.size() == 2) {
                d.MaxNumByLevel.push_back(CsvCompound::Int(m_csv, parts[1]));
            } else {
                d.MaxNumByLevel.push_back(0);
                engine::Log::Error("建筑基础属性表配置错误  行:" + std::to_string(d.Index) +
                                   "  MaxNumByLevel有问题");
            }
        }
        d.GridCount = m_csv.GetIntData(row, GridCount);
        if (d.GridCount != 1 && d.GridCount != 3 && d.GridCount != 7) {
            // Footprints are made of this many cells: a wrong count is read as one cell.
            engine::Log::Error("建筑基础属性表配置错误  行:" + std::to_string(d.Index) +
                               "  GridCount只能是1、3或7: " + std::to_string(d.GridCount));
            d.GridCount = 1;
        }
        d.DamagedEvents = m_csv.GetIntArrData(row, DamagedEvents, '|');
        // Copied out because d has been moved from by the time the duplicate message needs the
        // key.
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("建筑基础属性表有重复的配置字段:" + std::to_string(key));
    });
}

const CsvBuildBaseData* CsvBuildBaseConfig::GetData(int index) const {
    const CsvBuildBaseData* d = m_dicData.Find(index);
    // The caller still gets null after this message and has to check for it.
    if (d == nullptr) engine::Log::Error("建筑基础属性表中没有配置建筑id:" + std::to_string(index));
    return d;
}

}  // namespace CsvHelper
