#include "game/config/CsvEx.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/json/Utf8.h"
#include "game/config/CsvCompound.h"
#include "game/config/JGameStream.h"

namespace CsvHelper {
namespace {

constexpr std::string_view kTypeNames[] = {"",     "double", "float",  "int",
                                           "uint", "bool",   "string", "enum"};

// The header lines. Lines end with LF, CR LF or CR; the text after the last line break is
// a line only when it is not empty.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    bool Next(std::string_view& line) {
        const size_t size = m_text.size();
        if (m_pos >= size) return false;
        const size_t start = m_pos;
        size_t end = start;
        while (end < size && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        m_pos = end;
        if (m_pos < size)
            m_pos +=
                (m_text[m_pos] == '\r' && m_pos + 1 < size && m_text[m_pos + 1] == '\n') ? 2 : 1;
        ++m_line;
        line = m_text.substr(start, end - start);
        return true;
    }
    int LineNumber() const { return m_line; }
    /// Where the next line starts.
    size_t Position() const { return m_pos; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 0;
};

// The bytes a data line stops at, 16 at a time: one bit per byte, bit i for byte i, in
// three classes. SSE2 on x86-64 (every such processor has it), a plain loop elsewhere.
struct StopMasks {
    uint32_t commas = 0;
    uint32_t lineBreaks = 0;
    uint32_t quotes = 0;
};
#if defined(__SSE2__)
inline __m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline uint32_t Mask16(__m128i v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(v));
}
inline StopMasks Stops16(const char* p) {
    const __m128i v = Load16(p);
    return {Mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
            Mask16(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))),
            Mask16(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')))};
}
#else
inline StopMasks Stops16(const char* p) {
    StopMasks m;
    for (int i = 0; i < 16; ++i) {
        m.commas |= static_cast<uint32_t>(p[i] == ',') << i;
        m.lineBreaks |= static_cast<uint32_t>(p[i] == '\n' || p[i] == '\r') << i;
        m.quotes |= static_cast<uint32_t>(p[i] == '"') << i;
    }
    return m;
}
#endif

}  // namespace

// Line breaks and commas in the text, to size the row storage before it fills.
struct CsvEx::TextCounts {
    size_t lineBreaks = 0;
    size_t commas = 0;
};

namespace {

using TextCounts = CsvEx::TextCounts;

constexpr bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// The text's counts and, with kCheck, whether it is valid UTF-8 (the counts are then only
// set when it is), in one pass. Each run of 16-byte blocks with a byte from 0x80 up is
// checked once the next plain block (or the end) shows where it ends: a run starts and ends
// beside ASCII bytes, so no character spans its edges.
template <bool kCheck>
bool CountText(std::string_view text, TextCounts& counts) {
    size_t lf = 0, cr = 0, commas = 0, i = 0;
    size_t high = SIZE_MAX;  // the start of the run not checked yet
    auto checkRun = [&](size_t end) {
        const bool ok =
            high == SIZE_MAX || engine::json::utf8::IsValid(text.data() + high, end - high);
        high = SIZE_MAX;
        return ok;
    };
#if defined(__SSE2__)
    // Each 8-bit lane counts its matches (a match is -1, subtracted) for up to 255 blocks,
    // then the lanes are summed.
    const __m128i zero = _mm_setzero_si128();
    auto sum = [&](__m128i lanes) {
        const __m128i s = _mm_sad_epu8(lanes, zero);
        return static_cast<size_t>(_mm_cvtsi128_si32(s)) +
               static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    };
    while (i + 16 <= text.size()) {
        __m128i lfs = zero, crs = zero, cs = zero;
        for (int block = 0; block < 255 && i + 16 <= text.size(); ++block, i += 16) {
            const __m128i v = Load16(text.data() + i);
            lfs = _mm_sub_epi8(lfs, _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
            crs = _mm_sub_epi8(crs, _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
            cs = _mm_sub_epi8(cs, _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
            if constexpr (kCheck) {
                if (Mask16(v) != 0) {
                    if (high == SIZE_MAX) high = i;
                } else if (high != SIZE_MAX && !checkRun(i)) {
                    return false;
                }
            }
        }
        lf += sum(lfs);
        cr += sum(crs);
        commas += sum(cs);
    }
#endif
    if constexpr (kCheck) {
        if (high == SIZE_MAX && i < text.size()) high = i;  // the tail, checked with the run
        if (!checkRun(text.size())) return false;
    }
    for (; i < text.size(); ++i) {
        lf += text[i] == '\n';
        cr += text[i] == '\r';
        commas += text[i] == ',';
    }
    counts = {std::max(lf, cr), commas};  // LF, CR LF or CR
    return true;
}

TextCounts CountLineBreaksAndCommas(std::string_view text) {
    TextCounts counts;
    CountText<false>(text, counts);
    return counts;
}

bool CheckUtf8AndCount(std::string_view text, TextCounts& counts) {
    return CountText<true>(text, counts);
}

std::vector<std::string> SplitNames(std::string_view line) {
    std::vector<std::string_view> parts;
    CsvEx::Split(line, ',', parts);
    return {parts.begin(), parts.end()};
}

// The position of the next `sep` at or after `from`, or the text's size. Cells and their
// parts are a few characters long, where a plain loop beats a call to memchr.
inline size_t FindSeparator(std::string_view text, char sep, size_t from) {
    while (from < text.size() && text[from] != sep)
        ++from;
    return from;
}

std::string JoinCells(const CsvEx::RowList::Row& cells) {
    std::string out;
    for (std::string_view c : cells) {
        out += c;
        out += "\u3001";
    }
    return out;
}

// A cell in a pair of double quotes may hold ",". The quote scan follows the table
// format's rules, quirks included: the character before an opening quote is taken for its
// separator, and the one after a closing quote is skipped.
void SplitQuotedLine(CsvEx::RowList& rows, std::string_view line) {
    auto splitAll = [&rows](std::string_view part) {
        size_t start = 0;
        while (true) {
            const size_t comma = part.find(',', start);
            if (comma == std::string_view::npos) {
                rows.PushCell(part.substr(start));
                return;
            }
            rows.PushCell(part.substr(start, comma - start));
            start = comma + 1;
        }
    };
    size_t pos = 0;
    while (true) {
        const size_t open = line.find('"', pos);
        if (open == std::string_view::npos) {
            splitAll(line.substr(pos));
            return;
        }
        if (open > pos) splitAll(line.substr(pos, open - 1 - pos));
        const size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) {
            // Unpaired: the rest of the line is the last cell.
            engine::Log::Error("字符串双引号不成对!!");
            rows.PushCell(line.substr(open + 1));
            return;
        }
        rows.PushCell(line.substr(open + 1, close - open - 1));
        pos = close + 2;
        if (pos >= line.size()) return;
    }
}

// The data rows, up to an empty line or the end of `text`, into `rows`; `lineNumber` is the
// line before them, and `current` follows the line being read. Lines and cells are split together
// in one pass that looks at 16 bytes at a time and stops only at ",", line breaks and double
// quotes. A line with a double quote follows the quote rules of SplitQuotedLine; the others, nearly
// all, are split at every ",".
void SplitRows(CsvEx::RowList& rows, std::string_view text, int lineNumber, int& current) {
    const char* const base = text.data();
    const size_t size = text.size();
    if (size == 0 || IsLineBreak(base[0])) return;
    size_t line = 0, cell = 0;  // where the current line and cell start
    auto beginRow = [&](size_t at) {
        line = cell = at;
        current = ++lineNumber;
        rows.BeginRow(base + at);
    };
    auto endRow = [&] {
        if (rows.PendingCount() == 0 || CsvEx::IsEmptyOrSpace(rows.PendingFirst()))
            rows.DropRow();
        else
            rows.CommitRow(current);
    };
    beginRow(0);
    for (size_t scan = 0; scan < size;) {
        StopMasks stops;
        if (size - scan >= 16) {
            stops = Stops16(base + scan);
        } else {
            char tail[16];
            std::memset(tail, 'x', sizeof tail);
            std::memcpy(tail, base + scan, size - scan);
            stops = Stops16(tail);
        }
        size_t next = scan + 16;  // where the next block starts
        uint32_t mask = stops.commas | stops.lineBreaks | stops.quotes;
        while (mask != 0) {
            const uint32_t bit = mask & (0u - mask);
            size_t at = scan + static_cast<size_t>(__builtin_ctz(mask));
            mask ^= bit;
            if (stops.commas & bit) {
                rows.PushCell({base + cell, at - cell});
                cell = at + 1;
                continue;
            }
            const bool quoted = (stops.quotes & bit) != 0;
            if (quoted) {
                while (at < size && !IsLineBreak(base[at]))
                    ++at;
                rows.DropRow();
                SplitQuotedLine(rows, {base + line, at - line});
            } else {
                rows.PushCell({base + cell, at - cell});
            }
            endRow();
            if (at == size) return;
            const size_t after =
                at + (base[at] == '\r' && at + 1 < size && base[at + 1] == '\n' ? 2 : 1);
            if (after == size || IsLineBreak(base[after])) return;
            beginRow(after);
            if (quoted || after != at + 1) {
                next = after;  // the bits left do not start there
                break;
            }
        }
        scan = next;
    }
    // The text ends inside a line, with no line break after it.
    rows.PushCell({base + cell, size - cell});
    endRow();
}

// Where the line that `from` lies in ends: after its line break, or the text's end.
size_t AfterLineBreak(std::string_view text, size_t from) {
    while (from < text.size() && !IsLineBreak(text[from]))
        ++from;
    if (from == text.size()) return from;
    return from + (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n' ? 2 : 1);
}

}  // namespace

// ---- RowList

void CsvEx::RowList::Defer(std::string_view text, int lineBefore, std::vector<int> lines) {
    m_cells.clear();
    m_rows.clear();
    m_deferred = true;
    m_deferredText = text;
    m_deferredLineBefore = lineBefore;
    m_deferredLines = std::move(lines);
}

// The split the rows were read with, so the same rows and lines; what it logs was logged
// then.
void CsvEx::RowList::List() const {
    m_deferred = false;
    m_deferredLines = {};
    auto& self = const_cast<RowList&>(*this);  // only the mutable lists change
    const TextCounts counts = CountLineBreaksAndCommas(m_deferredText);
    self.Reserve(counts.lineBreaks + 1, counts.commas + counts.lineBreaks + 1);
    engine::LogHold hold;
    int current = 0;
    SplitRows(self, m_deferredText, m_deferredLineBefore, current);
    (void)hold.Take();
}

void CsvEx::RowList::AddEmptyRow(size_t cells) {
    if (m_deferred) List();
    BeginRow("");
    m_cells.resize(m_cells.size() + cells, Cell{0, 0});
    CommitRow(0);
}

void CsvEx::RowList::Reserve(size_t rows, size_t cells) {
    if (m_deferred) List();
    m_cells.reserve(m_cells.size() + cells);
    m_rows.reserve(m_rows.size() + rows);
}

// The row moves to a text of its own that holds the new cell, so that views of its old
// cells stay valid.
void CsvEx::RowList::Set(int row, int col, std::string_view text) {
    const Row old = Cells(row);
    const size_t target = static_cast<size_t>(col);
    std::string joined;
    for (size_t i = 0; i < old.size(); ++i)
        joined += i == target ? text : old[i];
    const char* base = Keep(std::move(joined)).data();
    const size_t r = static_cast<size_t>(row);
    const size_t begin = r == 0 ? 0 : m_rows[r - 1].cellEnd;
    uint32_t offset = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        Cell& cell = m_cells[begin + i];
        if (i == target) cell.size = static_cast<uint32_t>(text.size());
        cell.offset = offset;
        offset += cell.size;
    }
    m_rows[r].text = base;
}

const std::string& CsvEx::RowList::Keep(std::string text) {
    m_storage.push_back(std::make_unique<std::string>(std::move(text)));
    return *m_storage.back();
}

void CsvEx::RowList::Clear() {
    m_cells.clear();
    m_rows.clear();
    m_storage.clear();
    m_pending = 0;
    m_pendingText = nullptr;
    m_deferred = false;
    m_deferredText = {};
    m_deferredLines = {};
}

// ---- loading

bool CsvEx::Load(JGameStream& lf, Encoding encoding, RowSink* sink) {
    m_failLine = 1;
    m_currentLine = 0;
    if (lf.GetStream() == nullptr || lf.Lenght() < 1) return false;

    std::string scratch;
    const std::string_view bytes = lf.ReadToEnd(scratch);
    std::string decoded;
    decoded.reserve(bytes.size());
    DecodeText(bytes, encoding, decoded);
    return ReadText(m_dt.Keep(std::move(decoded)), sink);
}

bool CsvEx::LoadBytes(std::string bytes, Encoding encoding, RowSink* sink) {
    m_failLine = 1;
    m_currentLine = 0;
    if (bytes.empty()) return false;
    size_t markSize = 0;
    const bool utf8 = DetectEncoding(bytes, encoding, markSize) == Encoding::UTF8;
    // Valid UTF-8 is kept as it is, without a copy; invalid bytes become U+FFFD.
    TextCounts counts;
    if (!utf8 || !CheckUtf8AndCount(std::string_view(bytes).substr(markSize), counts)) {
        std::string decoded;
        decoded.reserve(bytes.size());
        DecodeText(bytes, encoding, decoded);
        bytes = std::move(decoded);
        return ReadText(m_dt.Keep(std::move(bytes)), sink);
    }
    return ReadText(std::string_view(m_dt.Keep(std::move(bytes))).substr(markSize), sink, &counts);
}

// Everything of a load after decoding: the header lines, the data rows, the row-count check.
bool CsvEx::ReadText(std::string_view text, RowSink* sink, const TextCounts* known) {
    // Counting saves the row storage from growing (and copying) as it fills; the header
    // lines counted with the rows only make the room a little larger.
    const TextCounts counts = known ? *known : CountLineBreaksAndCommas(text);
    if (!sink) m_dt.Reserve(counts.lineBreaks + 1, counts.commas + counts.lineBreaks + 1);

    LineReader reader(text);
    std::string_view line;
    m_strNote = reader.Next(line) ? std::string(line) : std::string();

    m_failLine = m_currentLine = 2;
    if (!reader.Next(line) || line.empty()) return false;
    m_strArrEName = SplitNames(line);
    if (!NoSame(m_strArrEName)) {
        engine::Log::Error("表头第一行重复！读取失败!" + std::string(line));
        return false;
    }

    m_failLine = m_currentLine = 3;
    if (!reader.Next(line) || line.empty()) return false;
    m_strArrCName = SplitNames(line);
    if (!NoSame(m_strArrCName)) {
        engine::Log::Error("表头第二行重复！读取失败!" + std::string(line));
        return false;
    }

    m_failLine = m_currentLine = 4;
    if (!reader.Next(line) || line.empty()) return false;
    {
        std::vector<std::string_view> names;
        Split(line, ',', names);
        m_IndexType.clear();
        for (std::string_view p : names)
            m_IndexType.push_back(String2Type(p));
    }

    // Rows of one width pass the row-count check without reading them again.
    bool oneWidth = false;
    if (sink)
        oneWidth = ReadRowsTo(text.substr(reader.Position()), reader.LineNumber(),
                              counts.lineBreaks + 1, *sink);
    else
        SplitRows(m_dt, text.substr(reader.Position()), reader.LineNumber(), m_currentLine);
    m_currentLine = 0;
    const bool ok = oneWidth || CheckCSV();
    m_currentLine = 0;
    if (ok) m_failLine = 0;
    return ok;
}

bool CsvEx::Load(const std::filesystem::path& strPath, Encoding encoding, RowSink* sink) {
    if (strPath.empty()) return false;
    auto file = std::make_unique<std::fstream>(strPath, std::ios::in | std::ios::binary);
    if (!file->is_open()) {
        engine::Log::Error("CsvEx: cannot open '" + strPath.string() + "'");
        return false;
    }
    JGameStream stream(std::move(file));
    const bool ok = Load(stream, encoding, sink);
    stream.Close();
    return ok;
}

bool CsvEx::CheckCSV() {
    const int n = GetRows();
    for (int i = 0; i < n - 1 - i; ++i) {
        const int j = n - 1 - i;
        const auto a = m_dt.Cells(i);
        const auto b = m_dt.Cells(j);
        if (a.size() == b.size()) continue;
        m_failLine = m_currentLine = m_dt.Line(j);
        engine::Log::Warning(engine::Format("表格行数：%d", n));
        m_currentLine = m_dt.Line(i);
        engine::Log::Warning(engine::Format("第%d行：列数%zu，内容:", i, a.size()) + JoinCells(a));
        m_currentLine = m_dt.Line(j);
        engine::Log::Warning(engine::Format("行列不匹配，第%d行：列数%zu，内容:", j, b.size()) +
                             JoinCells(b));
        engine::Log::Warning(
            "Csv文件检测到行列不匹配，检测是否使用了英文逗号','，如果使用了，请改成中文逗号'，'");
        return false;
    }
    return true;
}

// The data rows, up to an empty line or the end of `text`, into `sink` line by line: a
// plain line straight from its text, any other split as SplitRows splits it. The table
// keeps only each row's line, and lists the rows again from the text if asked for them.
// True when every row has the same number of cells.
bool CsvEx::ReadRowsTo(std::string_view text, int lineNumber, size_t rowsAtMost, RowSink& sink) {
    const int lineBefore = lineNumber;
    std::vector<int> lines;
    lines.reserve(rowsAtMost);
    sink.BeginRows(rowsAtMost);
    size_t fewest = SIZE_MAX, most = 0;
    bool plain = false;
    RowList split;  // the rows of a line that is not plain
    const char* const base = text.data();
    const char* const end = base + text.size();
    assert(*end == '\0' && "the text is the end of a string: readers stop at its 0");
    for (const char* line = base; line != end && !IsLineBreak(*line);) {
        ++lineNumber;
        const char* stop = sink.PlainLine(line, end);
        if (stop != nullptr) {
            lines.push_back(lineNumber);
            plain = true;
        } else {
            stop = line;
            while (stop != end && !IsLineBreak(*stop))
                ++stop;
            split.Clear();
            SplitRows(split, {line, static_cast<size_t>(stop - line)}, lineNumber - 1,
                      m_currentLine);
            for (int r = 0; r < split.Count(); ++r) {
                lines.push_back(split.Line(r));
                const size_t cells = split.Cells(r).size();
                fewest = std::min(fewest, cells);
                most = std::max(most, cells);
            }
            sink.Rows(split);
        }
        line = base + AfterLineBreak(text, static_cast<size_t>(stop - base));
    }
    if (plain) {
        fewest = std::min(fewest, sink.PlainCells());
        most = std::max(most, sink.PlainCells());
    }
    m_dt.Defer(text, lineBefore, std::move(lines));
    return fewest >= most;
}

// ---- readers

void CsvEx::Note(const std::string& text) const {
    if (m_noteSink) m_noteSink(text);
}

void CsvCompound::NoteInt(const CsvEx& csv, std::string_view part) {
    csv.Note("'" + std::string(part) + "' is not an integer; reads as 0");
}

void CsvEx::NoteCell(int uCol, std::string_view cell, std::string_view what) const {
    if (!m_noteSink) return;
    const std::string_view name = static_cast<size_t>(uCol) < m_strArrEName.size()
                                      ? std::string_view(m_strArrEName[static_cast<size_t>(uCol)])
                                      : std::string_view();
    m_noteSink(engine::Format("column %d (%.*s): '%.*s' %.*s", uCol, static_cast<int>(name.size()),
                              name.data(), static_cast<int>(cell.size()), cell.data(),
                              static_cast<int>(what.size()), what.data()));
}

uint32_t CsvEx::GetUIntData(int uRow, int uCol) const {
    std::string_view cell;
    if (!TryCell(uRow, uCol, cell)) return 0;
    uint32_t v = 0;
    if (TryParseUInt(cell, v)) return v;
    if (!cell.empty()) NoteCell(uCol, cell, "is not an unsigned integer; reads as 0");
    return 0;
}

float CsvEx::GetFloatData(int uRow, int uCol) const {
    std::string_view cell;
    if (!TryCell(uRow, uCol, cell)) return 0.0f;
    float v = 0;
    if (TryParseFloat(cell, v)) return v;
    if (!cell.empty()) NoteCell(uCol, cell, "is not a number; reads as 0");
    return 0.0f;
}

bool CsvEx::GetBoolData(int uRow, int uCol) const {
    return uRow >= 0 && uRow < GetRows() && BoolCell(m_dt.Cells(uRow), uCol);
}

engine::Color CsvEx::GetColorData(int uRow, int uCol) const {
    std::string_view cell;
    if (!TryCell(uRow, uCol, cell)) return engine::Color::Black();
    std::vector<std::string_view> parts;
    Split(cell, '_', parts);
    if (parts.size() != 4) {
        if (!cell.empty()) NoteCell(uCol, cell, "is not a colour r_g_b_a; reads as black");
        return engine::Color::Black();
    }
    float c[4] = {};
    for (size_t i = 0; i < 4; ++i)
        if (!TryParseFloat(parts[i], c[i])) c[i] = 0;
    return {c[0], c[1], c[2], c[3]};
}

std::vector<int> CsvEx::GetIntArrData(int uRow, int uCol, char splitChar) const {
    std::vector<int> out;
    std::string_view cell;
    if (!TryCell(uRow, uCol, cell) || cell.empty()) return out;
    // Room for every part at once: one allocation instead of one per doubling.
    out.reserve(static_cast<size_t>(std::count(cell.begin(), cell.end(), splitChar)) + 1);
    AppendIntArrData(uRow, uCol, splitChar, out);
    return out;
}

size_t CsvEx::AppendIntArrData(int uRow, int uCol, char splitChar, std::vector<int>& out) const {
    std::string_view cell;
    if (!TryCell(uRow, uCol, cell) || cell.empty()) return 0;
    const size_t before = out.size();
    ForEachIntPart(cell, uCol, splitChar, [&](int v) { out.push_back(v); });
    return out.size() - before;
}

// ---- editing and writing

int CsvEx::AddRow() {
    m_dt.AddEmptyRow(m_strArrEName.size());
    return GetRows() - 1;
}

void CsvEx::SetData(int uRow, int uCol, std::string_view data) {
    std::string_view cell;
    if (TryCell(uRow, uCol, cell)) m_dt.Set(uRow, uCol, data);
}

void CsvEx::SetCNameENameType(std::vector<std::string> strCName, std::vector<std::string> strEName,
                              std::vector<eTypes> eType) {
    m_strArrCName = std::move(strCName);
    m_strArrEName = std::move(strEName);
    m_IndexType = std::move(eType);
}

std::string CsvEx::SaveText() {
    std::string out;
    auto joinNames = [](const std::vector<std::string>& names) {
        std::string line;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0) line += ',';
            line += names[i];
        }
        return line;
    };
    out += m_strNote + "\n";
    out += joinNames(m_strArrEName) + "\n";
    out += joinNames(m_strArrCName) + "\n";
    m_strSaveData.clear();
    for (size_t i = 0; i < m_strArrCName.size(); ++i) {
        if (i > 0) m_strSaveData += ',';
        if (i < m_IndexType.size()) m_strSaveData += Type2String(m_IndexType[i]);
    }
    out += m_strSaveData + "\n";
    m_strSaveData.clear();
    // Every row is written with row 0's width; missing cells are written empty.
    const size_t width = GetRows() > 0 ? m_dt.Cells(0).size() : 0;
    bool first = true;
    for (int r = 0; r < GetRows(); ++r) {
        const auto cells = m_dt.Cells(r);
        if (cells.empty() || IsEmptyOrSpace(cells[0])) continue;
        for (size_t c = 0; c < width; ++c) {
            if (c > 0) m_strSaveData += ',';
            if (c < cells.size()) m_strSaveData += cells[c];
        }
        if (!first) out += "\n";
        out += m_strSaveData;
        m_strSaveData.clear();
        first = false;
    }
    return out;
}

bool CsvEx::Save(JGameStream& lf, Encoding ecoding) {
    if (lf.GetStream() == nullptr) {
        engine::Log::Error("Cann't Open csv  errinfo=no stream");
        return false;
    }
    lf.Write(EncodeText(SaveText(), ecoding));
    if (!*lf.GetStream()) {
        engine::Log::Error("Cann't Open csv  errinfo=write failed");
        return false;
    }
    return true;
}

bool CsvEx::Save(const std::filesystem::path& strPath, Encoding encoding, bool bNewCreate) {
    if (strPath.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path& path = strPath;
    if (bNewCreate) {
        fs::remove(path, ec);
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    } else if (!fs::exists(path, ec)) {
        engine::Log::Error("Cann't Open csv  errinfo=" + path.string() + " does not exist");
        return false;
    }
    auto file =
        std::make_unique<std::fstream>(strPath, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file->is_open()) {
        engine::Log::Error("Cann't Open csv  errinfo=cannot open " + path.string() + ": " +
                           std::strerror(errno));
        return false;
    }
    JGameStream stream(std::move(file));
    const bool ok = Save(stream, encoding);
    stream.Close();
    return ok;
}

// ---- statics

CsvEx::eTypes CsvEx::String2Type(std::string_view name) {
    for (int i = 1; i < 8; ++i)
        if (name == kTypeNames[i]) return static_cast<eTypes>(i);
    return TypeUnknown;
}

std::string CsvEx::Type2String(eTypes type) {
    const int i = static_cast<int>(type);
    return i >= 1 && i <= 7 ? std::string(kTypeNames[i]) : std::string();
}

bool CsvEx::NoSame(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = 0; j < names.size(); ++j) {
            if (i == j || names[i] != names[j]) continue;
            engine::Log::Error(engine::Format("第%zu列", i) + names[i] +
                               engine::Format("和第%zu列", j) + names[j] + "重复");
            return false;
        }
    }
    return true;
}

bool CsvEx::TryParseUInt(std::string_view text, uint32_t& value) {
    text = TrimWhite(text);
    if (text.empty()) return false;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > std::numeric_limits<uint32_t>::max()) return false;
    }
    if (negative && v != 0) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

bool CsvEx::TryParseFloat(std::string_view text, float& value) {
    text = TrimWhite(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Only digits or a point may start the number: no "inf", "nan" or a second sign.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return false;
    float v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

void CsvEx::Split(std::string_view text, char sep, std::vector<std::string_view>& parts) {
    parts.clear();
    for (size_t start = 0;;) {
        const size_t at = FindSeparator(text, sep, start);
        parts.push_back(text.substr(start, at - start));
        if (at == text.size()) return;
        start = at + 1;
    }
}

}  // namespace CsvHelper
