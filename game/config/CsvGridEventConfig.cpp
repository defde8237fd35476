#include "game/config/CsvGridEventConfig.h"

#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"
#include "game/config/CsvPlainCells.h"

namespace CsvHelper {

// The records were built as the rows were read.
void CsvGridEventConfig::_Load() {
    IndexRecords();
}

void CsvGridEventConfig::BeginRows(size_t rows) {
    m_dicData.Reserve(m_dicData.Count() + rows);
}

// "index,0|1,g|g,type:param|type:param": integers, a flag, a list of integers, and one or
// more pairs of integers.
const char* CsvGridEventConfig::PlainLine(const char* line, const char* end) {
    // Lists are written in place, and kept only if the whole line reads.
    constexpr size_t kRoom = 16;
    CsvPlainCells in(line, end);
    int index = 0;
    bool local = false;
    int* const grids = m_grids.Prepare(kRoom);
    size_t gridCount = 0;
    if (!(in.Int(index) && in.Comma() && in.Bool(local) && in.Comma() &&
          in.IntList('|', grids, kRoom, gridCount) && in.Comma()))
        return nullptr;
    MapEventPair* const pairs = m_pairs.Prepare(kRoom);
    size_t pairCount = 0;
    do {
        if (pairCount == kRoom) return nullptr;
        MapEventPair& pair = pairs[pairCount++];
        if (!in.Int(pair.eventType) || !in.Separator(':') || !in.Int(pair.eventParam))
            return nullptr;
    } while (in.Separator('|'));
    if (!in.AtLineEnd()) return nullptr;
    CsvGridEventData& d = m_dicData.Append(index);
    d.Index = index;
    d.UseLocalPos = local;
    d.Grids = m_grids.Commit(gridCount);
    d.EventData = m_pairs.Commit(pairCount);
    return in.Position();
}

void CsvGridEventConfig::Rows(const CsvEx::RowList& rows) {
    for (int r = 0, n = rows.Count(); r < n; ++r) {
        const CsvEx::RowList::Row cells = rows.Cells(r);
        const int index = m_csv.IntCell(cells, Index);
        CsvGridEventData& d = m_dicData.Append(index);
        d.Index = index;
        d.UseLocalPos = m_csv.BoolCell(cells, UseLocalPos);
        d.Grids = m_csv.IntListCell(cells, Grids, '|', m_grids);
        d.EventData = ReadEventPairs(CsvEx::TextCell(cells, EventData), m_pairs);
    }
}

void CsvGridEventConfig::DiscardRows() {
    m_dicData.DropAppended();
    if (!m_dicData.Empty()) return;
    m_grids = {};
    m_pairs = {};
}

// Grid events come by the ten thousand: indexing them in one pass after reading is much
// faster than row by row. Each row makes one record, so a record's position is its row.
void CsvGridEventConfig::IndexRecords() {
    m_dicData.Index([this](size_t row, const CsvGridEventData& d) {
        m_csv.SetCurrentRow(static_cast<int>(row));
        engine::Log::Error("格子事件表有重复的配置字段:" + std::to_string(d.Index));
    });
    m_csv.SetCurrentRow(-1);
}

// "type:param|type:param", built in place in one pass over the cell. An item that is not
// exactly two parts around one ":" is the pair (-1, -1), which nothing runs; an empty cell
// is one such item.
CsvList<MapEventPair> CsvGridEventConfig::ReadEventPairs(std::string_view cell,
                                                         CsvListStore<MapEventPair>& store) const {
    // A cell of n characters has at most n + 1 items.
    MapEventPair* const out = store.Prepare(cell.size() + 1);
    size_t n = 0;
    for (size_t start = 0;;) {
        size_t colon = std::string_view::npos, colons = 0, end = start;
        for (; end < cell.size() && cell[end] != '|'; ++end) {
            if (cell[end] != ':') continue;
            if (colons++ == 0) colon = end;
        }
        const std::string_view item = cell.substr(start, end - start);
        MapEventPair& pair = out[n++];
        pair = MapEventPair();
        if (colons == 1) {
            pair.eventType = CsvCompound::Int(m_csv, cell.substr(start, colon - start));
            pair.eventParam = CsvCompound::Int(m_csv, cell.substr(colon + 1, end - colon - 1));
        } else if (!item.empty()) {
            CsvCompound::NoteItem(m_csv, EventData, item, "type:param");
        }
        if (end == cell.size()) break;
        start = end + 1;
    }
    return store.Commit(n);
}

}  // namespace CsvHelper
