/*
 * Turns each row's "x:y|x:y" cell into a list of cells kept under the row's index.
 */
#include "game/config/CsvMapAreaConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"
#include "game/config/CsvManager.h"

namespace CsvHelper {

void CsvMapAreaConfig::_Load() {
    ForEachRow([this](int row) {
        CsvMapAreaData d;
        d.Index = m_csv.GetIntData(row, Index);
        const std::string_view cell = m_csv.GetData(row, Grids);
        if (!cell.empty()) {
            for (std::string_view item : CsvCompound::Split(cell, '|')) {
                // A malformed item is noted but still pushed, as the cell no map has, so the list
                // keeps one entry per item.
                if (CsvCompound::Split(item, ':').size() != 2)
                    CsvCompound::NoteItem(m_csv, Grids, item, "x:y");
                d.Grids.push_back(CsvManager::Str2Vector2(item));
            }
        }
        // Copied out because the message needs it after d is moved from.
        const int key = d.Index;
        if (!m_dicData.TryAdd(key, std::move(d)))
            engine::Log::Error("格子区域表有重复的配置字段:" + std::to_string(key));
    });
}

}  // namespace CsvHelper
