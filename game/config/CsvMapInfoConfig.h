#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/config/CellStatus.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/CsvList.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// One map cell.
struct CsvMapData {
    int PosX = 0;
    int PosY = 0;
    int GridType = 0;  // key in the grid resource table
    eGroundStatus GroundStatus = eGroundStatus::Normal;
    eCloudStatus CloudStatus = eCloudStatus::FullMask;
    CsvList<int> SpecificBuildType;  // building types allowed; empty allows all
    std::string_view ItemPath;       // text the table owns
};

/// The map: one row per cell, keyed by the cell's coordinates.
class CsvMapInfoConfig : public CsvExWrapper, private CsvEx::RowSink {
public:
    enum eCsvMap {
        PosX = 0,
        PosY = 1,
        GridType = 2,
        GridStatus = 3,
        CloudStatus = 4,
        SpecificBuildType = 5,
        ItemPath = 6,
    };

    static std::unique_ptr<CsvMapInfoConfig> CreateCsv() {
        return std::make_unique<CsvMapInfoConfig>();
    }

    /// PosX × 2^32 + PosY with PosY sign-extended: every (x, y) has its own key.
    static int64_t Key(int posX, int posY) {
        return static_cast<int64_t>(posX) * (int64_t{1} << 32) + static_cast<int64_t>(posY);
    }

    void _Load() override;
    const CsvMapData* GetData(int posX, int posY) const { return m_dicData.Find(Key(posX, posY)); }
    /// In row order.
    const CsvRecordMap<int64_t, CsvMapData>& GetAllData() const { return m_dicData; }

    CsvRecordMap<int64_t, CsvMapData> m_dicData;

protected:
    CsvEx::RowSink* DirectRows() override { return this; }

private:
    void BeginRows(size_t rows) override;
    const char* PlainLine(const char* line, const char* end) override;
    size_t PlainCells() const override { return ItemPath + 1; }
    void Rows(const CsvEx::RowList& rows) override;
    void DiscardRows() override;
    void ReadRow(const CsvEx::RowList::Row& cells);
    void IndexRecords();

    CsvListStore<int> m_ints;   // behind the records' SpecificBuildType
    CsvListStore<char> m_text;  // behind their ItemPath
};

}  // namespace CsvHelper
