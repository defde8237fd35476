/*
 * Builds one record per resource row, keyed by the first column; a repeated key is logged and its
 * row dropped.
 */
#include "game/config/CsvGameResConfig.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvGameResConfig::_Load() {
    ForEachRow([this](int row) {
        CsvGameResData d;
        d.Index = m_csv.GetIntData(row, Index);
        d.ResName = m_csv.GetData(row, ResName);
        d.InitialNum = m_csv.GetIntData(row, InitialNum);
        // Copied out first, since `d` is moved from before the message needs the key.
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("游戏资源表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
