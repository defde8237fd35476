#include "game/config/CsvGridItemConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvGridItemConfig::_Load() {
    ForEachRow([this](int row) {
        CsvGridItemData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResPath = m_csv.GetData(row, ResPath);
        const std::string_view cell = m_csv.GetData(row, EventData);
        if (!cell.empty()) {
            for (std::string_view item : CsvCompound::Split(cell, '|')) {
                ItemEventPair pair;
                const auto parts = CsvCompound::Split(item, ':');
                if (parts.size() == 2) {
                    pair.delayTime =
                        static_cast<float>(CsvCompound::Int(m_csv, parts[0])) / 1000.0f;
                    pair.eventId = CsvCompound::Int(m_csv, parts[1]);
                } else {
                    CsvCompound::NoteItem(m_csv, EventData, item, "delay:event");
                }
                d.EventParams.push_back(pair);
            }
        }
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("格子物品表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
