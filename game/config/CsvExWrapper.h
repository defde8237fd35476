#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/CsvEx.h"
#include "game/config/CsvRecordMap.h"
#include "game/config/TableHold.h"

namespace CsvHelper {

/// Base of every typed table: owns one CsvEx, loads it, then lets the typed table turn
/// the rows into records in `_Load`.
class CsvExWrapper {
public:
    CsvExWrapper() = default;
    virtual ~CsvExWrapper() = default;
    CsvExWrapper(const CsvExWrapper&) = delete;
    CsvExWrapper& operator=(const CsvExWrapper&) = delete;

    /// The load the catalogue uses. Once loaded from bytes or a stream, later loads of
    /// either kind return true without reading.
    bool Load(std::string uData, Encoding coding);
    bool Load(JGameStream* lf, Encoding encoding);
    /// Builds the records whether or not the file loaded; leaves `m_bLoaded` alone.
    bool Load(const std::filesystem::path& strPath, Encoding encoding);

    bool Save(std::filesystem::path strPath, Encoding encoding, bool bNewCreate);
    bool Save(JGameStream& lf, Encoding encoding);

    int GetFileNums() const { return m_csv.GetRows(); }
    void SetTitle(std::vector<std::string> strCName, std::vector<std::string> strEName,
                  std::vector<CsvEx::eTypes> eType);

    /// ";" -> ","; lets a tool keep commas in an unquoted cell.
    static std::string LoadStringWithComma(std::string text);
    /// "," -> ";".
    static std::string SaveStringWithComma(std::string text);

    virtual void _Save() { m_csv.Clear(); }
    virtual void Clear() { m_csv.Clear(); }
    virtual void _Load() {}

    CsvEx m_csv;
    bool m_bLoaded = false;
    std::filesystem::path m_strOpenPath;
    int SaveKey = -1;

protected:
    /// A large table that builds its records as its text is read (see CsvEx::RowSink) gives
    /// itself here; its _Load then finds its records built. Every other table builds them in
    /// _Load from the listed rows.
    virtual CsvEx::RowSink* DirectRows() { return nullptr; }

    /// Runs `build(row)` for every data row, telling the table which row is being built
    /// so that tools can put each message on its line.
    template <class F>
    void ForEachRow(F&& build) {
        const int rows = m_csv.GetRows();
        for (int row = 0; row < rows; ++row) {
            m_csv.SetCurrentRow(row);
            build(row);
        }
        m_csv.SetCurrentRow(-1);
    }

    /// Consecutive rows with the same key (column 0) form one group, made by
    /// `make(key)` and filled by `addRow(group, row)`. A later group whose key is already
    /// present is dropped whole with the error `duplicateError` followed by the key.
    template <class Group, class Make, class AddRow>
    void LoadGroups(CsvRecordMap<int, Group>& groups, const std::string& duplicateError,
                    Make&& make, AddRow&& addRow) {
        std::optional<Group> current;
        int currentKey = -1;
        int groupRow = -1;
        int lastKey = -1;
        auto flush = [&] {
            if (!current) return;
            m_csv.SetCurrentRow(groupRow);
            if (!groups.TryAdd(currentKey, std::move(*current)))
                engine::Log::Error(duplicateError + std::to_string(currentKey));
            current.reset();
        };
        ForEachRow([&](int row) {
            const int key = m_csv.GetIntData(row, 0);
            if (lastKey == -1 || key != lastKey) {
                flush();
                m_csv.SetCurrentRow(row);
                current.emplace(make(key));
                currentKey = lastKey = key;
                groupRow = row;
            }
            addRow(*current, row);
        });
        flush();
        m_csv.SetCurrentRow(-1);
    }

private:
    void Built(bool ok, CsvEx::RowSink* sink);
    template <class F>
    bool WithRows(F&& load);
};

}  // namespace CsvHelper
