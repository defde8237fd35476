/*
 * Turns each row of the UI event table into a CsvUIEventData record stored under its index, where
 * GetData finds it.
 */
#include "game/config/CsvUIEventConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvUIEventConfig::_Load() {
    ForEachRow([this](int row) {
        CsvUIEventData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResPath = m_csv.GetData(row, ResPath);
        const std::string_view buttons = m_csv.GetData(row, BtnEvents);
        if (!buttons.empty()) {
            // An empty group still adds an empty list, so the groups after it keep their place
            // among the buttons.
            for (std::string_view group : CsvCompound::Split(buttons, '|')) {
                std::vector<int> ids;
                if (!group.empty())
                    for (std::string_view part : CsvCompound::Split(group, ':'))
                        ids.push_back(CsvCompound::Int(m_csv, part));
                d.BtnEvents.push_back(std::move(ids));
            }
        }
        d.FailEvents = m_csv.GetIntArrData(row, FailEvents, ':');
        d.IgnoreGridPos = m_csv.GetBoolData(row, IgnoreGridPos);
        // Copied out because d is moved in the same call and the error line needs the key again.
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("UI事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
