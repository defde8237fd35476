#include "game/config/CsvAnimeEventConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvAnimeEventConfig::_Load() {
    ForEachRow([this](int row) {
        CsvAnimeData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResPath = m_csv.GetData(row, ResPath);
        d.DestroyTime = static_cast<float>(m_csv.GetIntData(row, DestroyTime)) / 1000.0f;
        const std::string_view cell = m_csv.GetData(row, EventParams);
        if (!cell.empty()) {
            for (std::string_view item : CsvCompound::Split(cell, '|')) {
                AnimeEventPair pair;
                const auto parts = CsvCompound::Split(item, ':');
                if (parts.size() == 2) {
                    pair.delayTime =
                        static_cast<float>(CsvCompound::Int(m_csv, parts[0])) / 1000.0f;
                    pair.eventId = CsvCompound::Int(m_csv, parts[1]);
                } else {
                    CsvCompound::NoteItem(m_csv, EventParams, item, "delay:event");
                }
                d.EventParams.push_back(pair);
            }
        }
        d.EffectGridItem = m_csv.GetBoolData(row, EffectGridItem);
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("动画事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
