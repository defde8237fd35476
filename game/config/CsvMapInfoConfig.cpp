#include "game/config/CsvMapInfoConfig.h"

#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace CsvHelper {

void CsvMapInfoConfig::_Load() {
    // With several parts the records are placed side by side in blank ones, each part
    // building its lists in stores of its own, taken over once all are built.
    const int parts = RecordParts();
    const size_t rows = static_cast<size_t>(m_csv.GetRows());
    if (parts == 1) m_dicData.Reserve(rows);
    auto blank = m_dicData.AppendBlank(parts == 1 ? 0 : rows);
    std::vector<PartLocal<CsvListStore<int>>> ints(static_cast<size_t>(parts));
    std::vector<PartLocal<CsvListStore<char>>> texts(static_cast<size_t>(parts));
    ForEachRowInParts(parts, [&](int row, int part) {
        const CsvEx::RowList::Row cells = m_csv.Row(row);
        const int x = m_csv.IntCell(cells, PosX);
        const int y = m_csv.IntCell(cells, PosY);
        CsvMapData& d = parts == 1 ? m_dicData.Append(Key(x, y))
                                   : blank.Place(static_cast<size_t>(row), Key(x, y));
        d.PosX = x;
        d.PosY = y;
        d.GridType = m_csv.IntCell(cells, GridType);
        d.GroundStatus = static_cast<eGroundStatus>(m_csv.IntCell(cells, GridStatus));
        d.CloudStatus = static_cast<CsvHelper::eCloudStatus>(m_csv.IntCell(cells, CloudStatus));
        d.SpecificBuildType =
            m_csv.IntListCell(cells, SpecificBuildType, '|', ints[static_cast<size_t>(part)].value);
        // A copy the table owns, so that the record does not depend on the rows' text.
        const std::string_view path = CsvEx::TextCell(cells, ItemPath);
        const CsvList<char> copy =
            texts[static_cast<size_t>(part)].value.Add(path.data(), path.size());
        d.ItemPath = {copy.data(), copy.size()};
    });
    for (size_t k = 0; k < ints.size(); ++k) {
        m_ints.Absorb(std::move(ints[k].value));
        m_text.Absorb(std::move(texts[k].value));
    }
    // A map has one row per cell: indexing them in one pass after reading is much faster
    // than row by row. Each row makes one record, so a record's position is its row.
    m_dicData.Index([this](size_t row, const CsvMapData& d) {
        m_csv.SetCurrentRow(static_cast<int>(row));
        engine::Log::Error(engine::Format("地图表有重复的配置字段 x:%d y:%d", d.PosX, d.PosY));
    });
    m_csv.SetCurrentRow(-1);
}

}  // namespace CsvHelper
