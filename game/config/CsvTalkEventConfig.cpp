/*
 * Loads the events that start a guide dialogue, each with its '|'-separated list of follow-up
 * events, keyed by event id; repeated ids are logged.
 */
#include "game/config/CsvTalkEventConfig.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvTalkEventConfig::_Load() {
    ForEachRow([this](int row) {
        TalkEventData d;
        d.EventId = m_csv.GetIntData(row, EventId);
        d.TalkId = m_csv.GetIntData(row, TalkId);
        d.EndEvents = m_csv.GetIntArrData(row, EndEvents, '|');
        const int key = d.EventId;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("聊天事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
