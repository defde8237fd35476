/*
 * Turns each row of the goal table into a GoalData, in table order, once the base class has read
 * the text. Bad cells are logged and the load goes on.
 */
#include "game/config/CsvGoalConfig.h"

#include <set>

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

bool CsvGoalConfig::KnownKind(std::string_view kind) {
    for (const char* k : kKinds)
        if (kind == k) return true;
    return false;
}

void CsvGoalConfig::_Load() {
    m_rows.clear();
    std::set<int> seen;
    ForEachRow([&](int row) {
        GoalData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.TalkId = m_csv.GetIntData(row, TalkId);
        d.Kind = std::string(m_csv.GetData(row, Kind));
        // Zero or a negative count becomes 1, so a goal takes at least one happening.
        d.Count = std::max(1, m_csv.GetIntData(row, Count));
        d.Text = std::string(m_csv.GetData(row, Text));
        const std::string_view reward = m_csv.GetData(row, Reward);
        if (!reward.empty()) {
            for (std::string_view item : CsvCompound::Split(reward, '|')) {
                const auto parts = CsvCompound::Split(item, ':');
                // "3:100|5:20" gives (3, 100) and (5, 20); an item such as "3" is logged and
                // skipped, the others stay.
                if (parts.size() == 2)
                    d.Reward.emplace_back(CsvCompound::Int(m_csv, parts[0]),
                                          CsvCompound::Int(m_csv, parts[1]));
                else
                    engine::Log::Error("引导目标表_GoalCfg 解析Reward字段失败: 目标" +
                                       std::to_string(d.Index));
            }
        }
        d.DoneEvents = m_csv.GetIntArrData(row, DoneEvents, '|');
        // An unknown kind is only logged; the row is still added.
        if (!KnownKind(d.Kind))
            engine::Log::Error("引导目标表_GoalCfg 目标" + std::to_string(d.Index) +
                               "的类型未知:" + d.Kind);
        // Leaves the lambda, not the loop: the first row with an index stays, later ones are
        // dropped.
        if (!seen.insert(d.Index).second) {
            engine::Log::Error("引导目标表有重复的配置字段:" + std::to_string(d.Index));
            return;
        }
        m_rows.push_back(std::move(d));
    });
}

}  // namespace CsvHelper
