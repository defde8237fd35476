/*
 * Loads the sound event table row by row into a map keyed by event id, logging ids that occur
 * twice.
 */
#include "game/config/CsvSoundEventConfig.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvSoundEventConfig::_Load() {
    ForEachRow([this](int row) {
        SoundEventData d;
        d.EventId = m_csv.GetIntData(row, EventId);
        d.SoundType = m_csv.GetIntData(row, SoundType);
        d.ResPath = m_csv.GetData(row, ResPath);
        d.Loop = m_csv.GetBoolData(row, Loop);
        // Taken before the move, so the error line does not read a moved-from record.
        const int key = d.EventId;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("音效事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
