#include "game/config/CsvMapInfoConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/config/CsvPlainCells.h"

namespace CsvHelper {
// One row's record, appended.
void CsvMapInfoConfig::ReadRow(const CsvEx::RowList::Row& cells) {
    const int x = m_csv.IntCell(cells, PosX);
    const int y = m_csv.IntCell(cells, PosY);
    CsvMapData& d = m_dicData.Append(Key(x, y));
    d.PosX = x;
    d.PosY = y;
    d.GridType = m_csv.IntCell(cells, GridType);
    d.GroundStatus = static_cast<eGroundStatus>(m_csv.IntCell(cells, GridStatus));
    d.CloudStatus = static_cast<eCloudStatus>(m_csv.IntCell(cells, CloudStatus));
    d.SpecificBuildType = m_csv.IntListCell(cells, SpecificBuildType, '|', m_ints);
    // A copy the table owns, so that the record does not depend on the rows' text.
    const std::string_view path = CsvEx::TextCell(cells, ItemPath);
    const CsvList<char> copy = m_text.Add(path.data(), path.size());
    d.ItemPath = {copy.data(), copy.size()};
}

// The records were built as the rows were read.
void CsvMapInfoConfig::_Load() {
    IndexRecords();
}

void CsvMapInfoConfig::BeginRows(size_t rows) {
    m_dicData.Reserve(m_dicData.Count() + rows);
}

// "x,y,type,ground,cloud,b|b,path": integers, a list of them, a path with no comma.
const char* CsvMapInfoConfig::PlainLine(const char* line, const char* end) {
    // The list is written in place, and kept only if the whole line reads.
    constexpr size_t kRoom = 16;
    CsvPlainCells in(line, end);
    int x = 0, y = 0, type = 0, ground = 0, cloud = 0;
    int* const builds = m_ints.Prepare(kRoom);
    size_t buildCount = 0;
    std::string_view path;
    if (!(in.Int(x) && in.Comma() && in.Int(y) && in.Comma() && in.Int(type) && in.Comma() &&
          in.Int(ground) && in.Comma() && in.Int(cloud) && in.Comma() &&
          in.IntList('|', builds, kRoom, buildCount) && in.Comma() && in.LastText(path)))
        return nullptr;
    CsvMapData& d = m_dicData.Append(Key(x, y));
    d.PosX = x;
    d.PosY = y;
    d.GridType = type;
    d.GroundStatus = static_cast<eGroundStatus>(ground);
    d.CloudStatus = static_cast<eCloudStatus>(cloud);
    d.SpecificBuildType = m_ints.Commit(buildCount);
    const CsvList<char> copy = m_text.Add(path.data(), path.size());
    d.ItemPath = {copy.data(), copy.size()};
    return in.Position();
}

void CsvMapInfoConfig::Rows(const CsvEx::RowList& rows) {
    for (int r = 0, n = rows.Count(); r < n; ++r)
        ReadRow(rows.Cells(r));
}

void CsvMapInfoConfig::DiscardRows() {
    m_dicData.DropAppended();
    if (!m_dicData.Empty()) return;
    m_ints = {};
    m_text = {};
}

// A map has one row per cell: indexing them in one pass after reading is much faster than
// row by row. Each row makes one record, so a record's position is its row.
void CsvMapInfoConfig::IndexRecords() {
    m_dicData.Index([this](size_t row, const CsvMapData& d) {
        m_csv.SetCurrentRow(static_cast<int>(row));
        engine::Log::Error(engine::Format("地图表有重复的配置字段 x:%d y:%d", d.PosX, d.PosY));
    });
    m_csv.SetCurrentRow(-1);
}

}  // namespace CsvHelper
