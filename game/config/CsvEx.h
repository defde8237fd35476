#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/config/CsvList.h"
#include "game/config/Encoding.h"

namespace CsvHelper {

class JGameStream;

/// A vector's allocator that leaves new elements of plain types uninitialised, for arrays
/// that are reserved and then filled: a resize writes nothing.
template <class T>
struct UninitAllocator : std::allocator<T> {
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

/// One configuration table in memory: four header lines (note, program names, display
/// names, types) and the data rows as lists of text cells, with typed cell readers that
/// fall back to a default on any fault. Main thread only.
class CsvEx {
public:
    enum eTypes {
        TypeUnknown = 0,
        Typedouble = 1,
        Typefloat = 2,
        TypeInt = 3,
        TypeUint = 4,
        TypeBool = 5,
        TypeString = 6,
        TypeEnum = 7,
    };

    /// The data rows. Each row points into text the rows keep, and a cell is an offset and a
    /// length from its row's start: 8 bytes where a view takes 16, and a 100,000-row map
    /// table has 700,000 cells.
    class RowList {
    public:
        struct Cell {  // no initialisers: the arrays are sized before they are filled
            uint32_t offset;
            uint32_t size;
        };

        /// The cells of one row, read as views that live as long as the rows.
        class Row {
        public:
            class iterator {
            public:
                using iterator_category = std::forward_iterator_tag;
                using value_type = std::string_view;
                using difference_type = std::ptrdiff_t;
                using pointer = void;
                using reference = std::string_view;

                iterator() = default;
                iterator(const char* text, const Cell* cell) : m_text(text), m_cell(cell) {}
                std::string_view operator*() const {
                    return {m_text + m_cell->offset, m_cell->size};
                }
                iterator& operator++() {
                    ++m_cell;
                    return *this;
                }
                iterator operator++(int) {
                    iterator before = *this;
                    ++m_cell;
                    return before;
                }
                bool operator==(const iterator& other) const { return m_cell == other.m_cell; }

            private:
                const char* m_text = nullptr;
                const Cell* m_cell = nullptr;
            };

            Row(const char* text, const Cell* cells, size_t count)
                : m_text(text), m_cells(cells), m_count(count) {}
            size_t size() const { return m_count; }
            bool empty() const { return m_count == 0; }
            std::string_view operator[](size_t i) const {
                return {m_text + m_cells[i].offset, m_cells[i].size};
            }
            iterator begin() const { return {m_text, m_cells}; }
            iterator end() const { return {m_text, m_cells + m_count}; }

        private:
            const char* m_text;
            const Cell* m_cells;
            size_t m_count;
        };

        int Count() const {
            return static_cast<int>(m_deferred ? m_deferredLines.size() : m_rows.size());
        }
        size_t CellCount() const {
            if (m_deferred) List();
            return m_cells.size();
        }
        Row Cells(int row) const {
            if (m_deferred) List();
            const size_t r = static_cast<size_t>(row);
            const size_t begin = r == 0 ? 0 : m_rows[r - 1].cellEnd;
            return {m_rows[r].text, m_cells.data() + begin, m_rows[r].cellEnd - begin};
        }
        /// 1-based line of the text the row came from; 0 for rows made by AddEmptyRow.
        int Line(int row) const {
            const size_t r = static_cast<size_t>(row);
            return m_deferred ? m_deferredLines[r] : m_rows[r].line;
        }
        void AddEmptyRow(size_t cells);
        /// Replaces one existing cell with a copy of `text`.
        void Set(int row, int col, std::string_view text);
        /// Keeps `text` alive as long as the rows; rows may point into it.
        const std::string& Keep(std::string text);
        void Clear();
        void Reserve(size_t rows, size_t cells);

        // Used while a text is being split, to append cells without a temporary list. Every
        // cell of a row must lie inside the kept text that `rowStart` points into.
        void BeginRow(const char* rowStart) {
            m_pending = m_cells.size();
            m_pendingText = rowStart;
        }
        void PushCell(std::string_view cell) {
            m_cells.push_back({static_cast<uint32_t>(cell.data() - m_pendingText),
                               static_cast<uint32_t>(cell.size())});
        }
        size_t PendingCount() const { return m_cells.size() - m_pending; }
        std::string_view PendingFirst() const {
            return {m_pendingText + m_cells[m_pending].offset, m_cells[m_pending].size};
        }
        void CommitRow(int line) {
            m_rows.push_back({m_pendingText, static_cast<uint32_t>(m_cells.size()), line});
        }
        void DropRow() { m_cells.resize(m_pending); }

        /// Rows that were handed to a RowSink as they were read and not listed: `text`
        /// (kept here) is split again, from the line after `lineBefore`, when something asks
        /// for their cells. Count and Line answer from `lines`, one per row.
        void Defer(std::string_view text, int lineBefore, std::vector<int> lines);

    private:
        void List() const;

        struct RowInfo {
            const char* text;  // where the row's cell offsets count from
            uint32_t cellEnd;  // one past the row's last cell in m_cells
            int line;
        };

        // Mutable: deferred rows are listed on first use, from const readers too.
        mutable std::vector<Cell, UninitAllocator<Cell>> m_cells;
        mutable std::vector<RowInfo, UninitAllocator<RowInfo>> m_rows;
        std::vector<std::unique_ptr<std::string>> m_storage;
        mutable bool m_deferred = false;
        std::string_view m_deferredText;
        int m_deferredLineBefore = 0;
        mutable std::vector<int> m_deferredLines;
        mutable size_t m_pending = 0;
        mutable const char* m_pendingText = nullptr;
    };

    /// Line breaks and commas counted in a text, to size what is built from it.
    struct TextCounts;

    /// Builds a large table's records as its text is read, with no row list of the whole
    /// table written and read back: a line of the table's plain form straight from its
    /// text, any other line from its rows as the split gives them.
    class RowSink {
    public:
        /// Before the first line: at most `rows` rows will come.
        virtual void BeginRows(size_t rows) = 0;
        /// Builds the record of the data line at `line` (no further than `end`) when it is
        /// of the plain form, read as its cells would be (see CsvPlainCells), and gives
        /// where its text ends: at its line break or `end`. Null leaves the line, with
        /// nothing built, to Rows. `end` may be read: it is the byte 0 that ends the string
        /// holding the text.
        virtual const char* PlainLine(const char* line, const char* end) = 0;
        /// The cells of a plain line, for the row-count check.
        virtual size_t PlainCells() const = 0;
        /// The records of the next rows in order; the list lasts only for the call, its
        /// cells' text as long as the table's rows.
        virtual void Rows(const RowList& rows) = 0;
        /// The load failed after records were built: they go.
        virtual void DiscardRows() = 0;

    protected:
        ~RowSink() = default;
    };

    CsvEx() = default;
    CsvEx(const CsvEx&) = delete;
    CsvEx& operator=(const CsvEx&) = delete;

    RowList m_dt;
    std::string m_strNote;
    std::vector<std::string> m_strArrEName;
    std::vector<std::string> m_strArrCName;
    std::vector<eTypes> m_IndexType;
    std::string m_strSaveData;

    /// Reads a whole table from the stream's position. True when the header is valid and
    /// the row-count check passes; rows read before a failed check stay.
    /// With `sink`, the data rows go to `sink` as they are read, and are listed only if
    /// something asks for their cells later.
    bool Load(JGameStream& lf, Encoding encoding, RowSink* sink = nullptr);
    /// The same for a table's bytes; UTF-8 bytes are kept as they are rather than copied.
    bool LoadBytes(std::string bytes, Encoding encoding, RowSink* sink = nullptr);
    /// False for an empty path or a file that cannot be opened.
    bool Load(const std::filesystem::path& strPath, Encoding encoding, RowSink* sink = nullptr);

    int GetRows() const { return m_dt.Count(); }
    /// The cell, or "" when the row or the column does not exist. The view lives as long
    /// as the rows (until Clear).
    std::string_view GetData(int uRow, int uCol) const {
        std::string_view cell;
        return TryCell(uRow, uCol, cell) ? cell : std::string_view();
    }
    int GetIntData(int uRow, int uCol) const {
        return uRow >= 0 && uRow < GetRows() ? IntCell(m_dt.Cells(uRow), uCol) : 0;
    }
    uint32_t GetUIntData(int uRow, int uCol) const;
    float GetFloatData(int uRow, int uCol) const;
    bool GetBoolData(int uRow, int uCol) const;
    /// "r_g_b_a"; anything else is opaque black.
    engine::Color GetColorData(int uRow, int uCol) const;
    /// The parts of the cell that read as integers, in order.
    std::vector<int> GetIntArrData(int uRow, int uCol, char splitChar) const;
    /// The same parts appended to `out`; gives how many.
    size_t AppendIntArrData(int uRow, int uCol, char splitChar, std::vector<int>& out) const;

    // The same readers on a row looked up once, for a typed table that reads its rows
    // column by column: a large table reads a million cells.
    RowList::Row Row(int uRow) const { return m_dt.Cells(uRow); }
    static std::string_view TextCell(const RowList::Row& row, int uCol) {
        return uCol >= 0 && static_cast<size_t>(uCol) < row.size() ? row[static_cast<size_t>(uCol)]
                                                                   : std::string_view();
    }
    int IntCell(const RowList::Row& row, int uCol) const {
        const std::string_view cell = TextCell(row, uCol);
        int v = 0;
        if (TryParseInt(cell, v)) return v;
        if (!cell.empty()) NoteCell(uCol, cell, "is not an integer; reads as 0");
        return 0;
    }
    bool BoolCell(const RowList::Row& row, int uCol) const {
        const std::string_view cell = TextCell(row, uCol);
        if (cell.size() == 1 && cell[0] == '1') return true;
        if (!cell.empty() && cell != "0")
            NoteCell(uCol, cell, "is neither 1 nor 0; reads as false");
        return false;
    }
    /// The parts that GetIntArrData would give, built in place in `store`.
    CsvList<int> IntListCell(const RowList::Row& row, int uCol, char splitChar,
                             CsvListStore<int>& store) const {
        const std::string_view cell = TextCell(row, uCol);
        if (cell.empty()) return {};
        // A cell of n characters has at most n / 2 + 1 parts that are not empty.
        int* const out = store.Prepare(cell.size() / 2 + 1);
        size_t n = 0;
        ForEachIntPart(cell, uCol, splitChar, [&](int v) { out[n++] = v; });
        return store.Commit(n);
    }

    int AddRow();
    void SetData(int uRow, int uCol, std::string_view data);
    void Clear() { m_dt.Clear(); }
    void SetCNameENameType(std::vector<std::string> strCName, std::vector<std::string> strEName,
                           std::vector<eTypes> eType);

    bool Save(JGameStream& lf, Encoding ecoding);
    bool Save(const std::filesystem::path& strPath, Encoding encoding, bool bNewCreate);

    static eTypes String2Type(std::string_view name);
    static std::string Type2String(eTypes type);
    static bool NoSame(const std::vector<std::string>& names);
    static bool IsEmptyOrSpace(std::string_view text) {
        for (char c : text)
            if (c != ' ') return false;
        return true;
    }

    /// Integer text: optional white space around, optional sign, decimal digits. Defined
    /// here (like GetIntData) because a load reads hundreds of thousands of integers.
    static bool TryParseInt(std::string_view text, int& value) {
        text = TrimWhite(text);
        if (text.empty()) return false;
        const bool negative = text[0] == '-';
        if (negative || text[0] == '+') text.remove_prefix(1);
        if (text.empty()) return false;
        // Nine digits cannot overflow, so the usual cell needs no check per digit.
        if (text.size() <= 9) {
            int v = 0;
            for (char c : text) {
                if (c < '0' || c > '9') return false;
                v = v * 10 + (c - '0');
            }
            value = negative ? -v : v;
            return true;
        }
        int64_t v = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
            if (v > 2147483648LL) return false;
        }
        if (negative) v = -v;
        if (v > INT32_MAX) return false;
        value = static_cast<int>(v);
        return true;
    }
    /// `text` without the white space (blank, tab, line and page breaks) around it.
    static std::string_view TrimWhite(std::string_view text) {
        auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        size_t begin = 0, end = text.size();
        while (begin < end && white(text[begin]))
            ++begin;
        while (end > begin && white(text[end - 1]))
            --end;
        return {text.data() + begin, end - begin};
    }
    static bool TryParseUInt(std::string_view text, uint32_t& value);
    /// Decimal number with "." as the decimal point and an optional exponent.
    static bool TryParseFloat(std::string_view text, float& value);
    /// Splits at every `sep` (no quoting); an empty text is one empty part.
    static void Split(std::string_view text, char sep, std::vector<std::string_view>& parts);

    // Where things came from, for content tools; the game never needs these.
    /// The 1-based line being read, or of the row a typed table is building; 0 if none.
    int CurrentLine() const { return m_currentLine; }
    void SetCurrentRow(int row) {
        m_currentLine = row >= 0 && row < GetRows() ? m_dt.Line(row) : 0;
    }
    /// The line at which the last Load failed; 0 after a successful one.
    int FailLine() const { return m_failLine; }
    /// A tool can listen to faults that the game passes over silently (a cell that reads
    /// as its default); each note concerns CurrentLine().
    using NoteSink = std::function<void(const std::string& text)>;
    void SetNoteSink(NoteSink sink) { m_noteSink = std::move(sink); }
    bool HasNoteSink() const { return static_cast<bool>(m_noteSink); }
    void Note(const std::string& text) const;

    /// False: a row sink is given no line of its plain form, so that every line is split and
    /// read by the cell readers (the reference the plain form is tested against).
    void SetPlainLines(bool plain) { m_plainLines = plain; }
    bool PlainLines() const { return m_plainLines; }

private:
    // Calls `f(value)` for every part of the cell that reads as an integer, in order.
    template <class F>
    void ForEachIntPart(std::string_view cell, int uCol, char splitChar, F&& f) const {
        for (size_t start = 0;;) {
            size_t sep = start;
            while (sep < cell.size() && cell[sep] != splitChar)
                ++sep;
            const std::string_view part = cell.substr(start, sep - start);
            int v = 0;
            if (TryParseInt(part, v))
                f(v);
            else if (!part.empty())
                NoteCell(uCol, cell, "has a part that is not an integer; it is left out");
            if (sep == cell.size()) return;
            start = sep + 1;
        }
    }

    /// The cell into `cell`; false when the row or the column does not exist.
    bool TryCell(int uRow, int uCol, std::string_view& cell) const {
        if (uRow < 0 || uRow >= GetRows() || uCol < 0) return false;
        const RowList::Row row = m_dt.Cells(uRow);
        if (static_cast<size_t>(uCol) >= row.size()) return false;
        cell = row[static_cast<size_t>(uCol)];
        return true;
    }
    /// `counts`, when given, are those of `text` or more (read while checking its UTF-8).
    bool ReadText(std::string_view text, RowSink* sink, const TextCounts* counts = nullptr);
    bool CheckCSV();
    bool ReadRowsTo(std::string_view text, int lineNumber, size_t rowsAtMost, RowSink& sink);
    void NoteCell(int uCol, std::string_view cell, std::string_view what) const;
    std::string SaveText();

    int m_currentLine = 0;
    bool m_plainLines = true;
    int m_failLine = 0;
    NoteSink m_noteSink;
};

}  // namespace CsvHelper
