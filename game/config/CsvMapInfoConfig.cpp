#include "game/config/CsvMapInfoConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace CsvHelper {

void CsvMapInfoConfig::_Load() {
    m_dicData.Reserve(static_cast<size_t>(m_csv.GetRows()));
    ForEachRow([&](int row) {
        const CsvEx::RowList::Row cells = m_csv.Row(row);
        const int x = m_csv.IntCell(cells, PosX);
        const int y = m_csv.IntCell(cells, PosY);
        CsvMapData& d = m_dicData.Append(Key(x, y));
        d.PosX = x;
        d.PosY = y;
        d.GridType = m_csv.IntCell(cells, GridType);
        d.GroundStatus = static_cast<eGroundStatus>(m_csv.IntCell(cells, GridStatus));
        d.CloudStatus = static_cast<CsvHelper::eCloudStatus>(m_csv.IntCell(cells, CloudStatus));
        d.SpecificBuildType = m_csv.IntListCell(cells, SpecificBuildType, '|', m_ints);
        // A copy the table owns, so that the record does not depend on the rows' text.
        const std::string_view path = CsvEx::TextCell(cells, ItemPath);
        const CsvList<char> copy = m_text.Add(path.data(), path.size());
        d.ItemPath = {copy.data(), copy.size()};
    });
    // A map has one row per cell: indexing them in one pass after reading is much faster
    // than row by row. Each row makes one record, so a record's position is its row.
    m_dicData.Index([this](size_t row, const CsvMapData& d) {
        m_csv.SetCurrentRow(static_cast<int>(row));
        engine::Log::Error(engine::Format("地图表有重复的配置字段 x:%d y:%d", d.PosX, d.PosY));
    });
    m_csv.SetCurrentRow(-1);
}

}  // namespace CsvHelper
