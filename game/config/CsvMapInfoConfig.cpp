#include "game/config/CsvMapInfoConfig.h"

#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/config/CsvPlainCells.h"

namespace CsvHelper {
namespace {

// One row's record, in the place `place(key)` gives, its lists in the stores given.
template <class Place>
void ReadRow(const CsvEx& csv, const CsvEx::RowList::Row& cells, CsvListStore<int>& ints,
             CsvListStore<char>& texts, Place&& place) {
    using T = CsvMapInfoConfig;
    const int x = csv.IntCell(cells, T::PosX);
    const int y = csv.IntCell(cells, T::PosY);
    CsvMapData& d = place(T::Key(x, y));
    d.PosX = x;
    d.PosY = y;
    d.GridType = csv.IntCell(cells, T::GridType);
    d.GroundStatus = static_cast<eGroundStatus>(csv.IntCell(cells, T::GridStatus));
    d.CloudStatus = static_cast<eCloudStatus>(csv.IntCell(cells, T::CloudStatus));
    d.SpecificBuildType = csv.IntListCell(cells, T::SpecificBuildType, '|', ints);
    // A copy the table owns, so that the record does not depend on the rows' text.
    const std::string_view path = CsvEx::TextCell(cells, T::ItemPath);
    const CsvList<char> copy = texts.Add(path.data(), path.size());
    d.ItemPath = {copy.data(), copy.size()};
}

}  // namespace

void CsvMapInfoConfig::_Load() {
    if (m_direct) {
        m_direct = false;
        IndexRecords();
        return;
    }
    // With several parts the records are placed side by side in blank ones, each part
    // building its lists in stores of its own, taken over once all are built.
    const int parts = RecordParts();
    const size_t rows = static_cast<size_t>(m_csv.GetRows());
    if (parts == 1) m_dicData.Reserve(rows);
    auto blank = m_dicData.AppendBlank(parts == 1 ? 0 : rows);
    std::vector<PartLocal<CsvListStore<int>>> ints(static_cast<size_t>(parts));
    std::vector<PartLocal<CsvListStore<char>>> texts(static_cast<size_t>(parts));
    ForEachRowInParts(parts, [&](int row, int part) {
        const size_t k = static_cast<size_t>(part);
        ReadRow(
            m_csv, m_csv.Row(row), ints[k].value, texts[k].value, [&](int64_t key) -> auto& {
                return parts == 1 ? m_dicData.Append(key)
                                  : blank.Place(static_cast<size_t>(row), key);
            });
    });
    for (size_t k = 0; k < ints.size(); ++k) {
        m_ints.Absorb(std::move(ints[k].value));
        m_text.Absorb(std::move(texts[k].value));
    }
    IndexRecords();
}

void CsvMapInfoConfig::BeginRows(size_t rows) {
    m_direct = true;
    m_dicData.Reserve(rows);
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
        ReadRow(
            m_csv, rows.Cells(r), m_ints,
            m_text, [this](int64_t key) -> auto& { return m_dicData.Append(key); });
}

void CsvMapInfoConfig::DiscardRows() {
    if (!m_direct) return;
    m_direct = false;
    m_dicData = {};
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
