/*
 * Reads the effect table into records keyed by Index, logging repeated keys.
 */
#include "game/config/CsvAnimeEventConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvAnimeEventConfig::_Load() {
    ForEachRow([this](int row) {
        CsvAnimeData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResPath = m_csv.GetData(row, ResPath);
        // The table holds whole milliseconds: 1500 becomes 1.5 seconds.
        d.DestroyTime = static_cast<float>(m_csv.GetIntData(row, DestroyTime)) / 1000.0f;
        d.EventParams = CsvCompound::DelayEvents<AnimeEventPair>(m_csv, row, EventParams);
        d.EffectGridItem = m_csv.GetBoolData(row, EffectGridItem);
        // Copied first, because the record is moved away before the error message needs its key.
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("动画事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
