/*
 * Loads the player event table, turning each row's parameter cell into a list of pairs, split
 * first at '|' and then at ':'.
 */
#include "game/config/CsvPlayerEventConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvPlayerEventConfig::_Load() {
    ForEachRow([this](int row) {
        PlayerEventData d;
        d.Index = m_csv.GetIntData(row, Index);
        const std::string_view cell = m_csv.GetData(row, EventParams);
        if (!cell.empty()) {
            for (std::string_view item : CsvCompound::Split(cell, '|')) {
                PlayerEventPair pair;
                const auto parts = CsvCompound::Split(item, ':');
                if (parts.size() == 2) {
                    pair.EventType =
                        static_cast<PlayerEventType>(CsvCompound::Int(m_csv, parts[0]));
                    pair.EventParam = CsvCompound::Int(m_csv, parts[1]);
                } else {
                    CsvCompound::NoteItem(m_csv, EventParams, item, "type:param");
                }
                // A malformed item is noted but still added with its defaults, so list positions
                // match those in the cell: "1:5|7" gives (1, 5) and (0, -1).
                d.EventParams.push_back(pair);
            }
        }
        const int key = d.Index;
        // TryAdd returns null for a key already present, so the earlier row wins.
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("主角事件表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
