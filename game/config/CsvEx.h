#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/config/Encoding.h"

namespace CsvHelper {

class JGameStream;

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

    /// The data rows. Cells are views into text the rows own, so a large table costs one
    /// copy of its text plus two words per cell.
    class RowList {
    public:
        int Count() const { return static_cast<int>(m_rowEnd.size()); }
        std::span<const std::string_view> Cells(int row) const;
        /// 1-based line of the text the row came from; 0 for rows made by AddRow.
        int Line(int row) const { return m_lines[static_cast<size_t>(row)]; }
        void Add(std::span<const std::string_view> cells, int line);
        /// Replaces one existing cell with a copy of `text`.
        void Set(int row, int col, std::string_view text);
        /// Keeps `text` alive as long as the rows; cells may point into it.
        const std::string& Keep(std::string text);
        void Clear();
        void Reserve(size_t rows, size_t cells);

        // Used while a text is being split, to append cells without a temporary list.
        void BeginRow() { m_pending = m_cells.size(); }
        void PushCell(std::string_view cell) { m_cells.push_back(cell); }
        size_t PendingCount() const { return m_cells.size() - m_pending; }
        std::string_view PendingFirst() const { return m_cells[m_pending]; }
        void CommitRow(int line);
        void DropRow() { m_cells.resize(m_pending); }

    private:
        std::vector<std::string_view> m_cells;
        std::vector<uint32_t> m_rowEnd;  // one past the row's last cell in m_cells
        std::vector<int> m_lines;
        std::vector<std::unique_ptr<std::string>> m_storage;
        size_t m_pending = 0;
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
    bool Load(JGameStream& lf, Encoding encoding);
    /// False for an empty path or a file that cannot be opened.
    bool Load(const std::filesystem::path& strPath, Encoding encoding);

    int GetRows() const { return m_dt.Count(); }
    /// The cell, or "" when the row or the column does not exist. The view lives as long
    /// as the rows (until Clear).
    std::string_view GetData(int uRow, int uCol) const;
    int GetIntData(int uRow, int uCol) const;
    uint32_t GetUIntData(int uRow, int uCol) const;
    float GetFloatData(int uRow, int uCol) const;
    bool GetBoolData(int uRow, int uCol) const;
    /// "r_g_b_a"; anything else is opaque black.
    engine::Color GetColorData(int uRow, int uCol) const;
    /// The parts of the cell that read as integers, in order.
    std::vector<int> GetIntArrData(int uRow, int uCol, char splitChar) const;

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
    static bool IsEmptyOrSpace(std::string_view text);

    /// Integer text: optional white space around, optional sign, decimal digits.
    static bool TryParseInt(std::string_view text, int& value);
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

private:
    bool CheckCSV();
    void SplitLine(std::string_view line);
    bool HasCell(int uRow, int uCol) const;
    std::string_view Cell(int uRow, int uCol) const;
    void NoteCell(int uRow, int uCol, std::string_view what) const;
    std::string SaveText();

    int m_currentLine = 0;
    int m_failLine = 0;
    NoteSink m_noteSink;
};

}  // namespace CsvHelper
