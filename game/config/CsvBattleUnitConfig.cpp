/*
 * Loads battle units as groups by unit id, each holding its data by level. LoadGroups gets two
 * callbacks: one makes an empty group for an id, the other reads a row into its group.
 */
#include "game/config/CsvBattleUnitConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace CsvHelper {

void CsvBattleUnitConfig::_Load() {
    LoadGroups(
        m_dicData, "战斗单位属性表有重复的配置字段:",
        [](int key) {
            CsvBattleUnitData group;
            group.UnitId = key;
            return group;
        },
        [this](CsvBattleUnitData& group, int row) {
            BattleUnitData data;
            const int level = m_csv.GetIntData(row, Level);
            data.MaxHP = m_csv.GetIntData(row, MaxHP);
            data.Damage = m_csv.GetIntData(row, Damage);
            data.AtkInterval = m_csv.GetFloatData(row, AtkInterval);
            data.ResId = m_csv.GetIntData(row, ResId);
            // Levels must be unique within a unit; a repeat is logged and loading goes on.
            if (!group.BattleDatas.TryAdd(level, data))
                engine::Log::Error(engine::Format("战斗单位属性表配置有问题: 单位id:%d 等级重复:%d",
                                                  group.UnitId, level));
        });
}

}  // namespace CsvHelper
