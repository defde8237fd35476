/*
 * Builds the repair table as one group per building type, each holding its repairs by level.
 * LoadGroups gets two callbacks: one makes the group for a key, the other parses a row into its
 * group, sharing the cell parsers of the cost table.
 */
#include "game/config/CsvBuildFixConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace CsvHelper {

void CsvBuildFixConfig::_Load() {
    LoadGroups(
        m_dicData, "建筑升级信息表有重复的配置字段:",
        [](int key) {
            CsvBuildFixData group;
            group.BuildId = key;
            return group;
        },
        [this](CsvBuildFixData& group, int row) {
            BuildFixData d;
            const int level = m_csv.GetIntData(row, Level);
            // Unlike the cost table, an empty cell here is one entry of defaults.
            d.RelyBuildings = CsvBuildCostConfig::ParseRely(m_csv, row, RelyBuildings, false);
            d.FixCostRes = CsvBuildCostConfig::ParseCostRes(m_csv, row, UpLevelCostRes, false);
            d.ResPath = m_csv.GetData(row, ResPath);
            // An empty cell gives no events at all, while "7|8" gives 7 and 8 in that order.
            d.Events = m_csv.GetIntArrData(row, Events, '|');
            if (!group.UpLevDatas.TryAdd(level, std::move(d)))
                engine::Log::Error(engine::Format("建筑升级信息表配置有问题: 建筑id:%d 等级重复:%d",
                                                  group.BuildId, level));
        });
}

}  // namespace CsvHelper
