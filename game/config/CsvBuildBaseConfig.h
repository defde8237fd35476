/*
 * Declares the building base table: the record for a type, the column numbers used to read it, and
 * the map that owns the records. Lookups return pointers into that map, so callers must not free
 * them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct CsvBuildBaseData {
    int Index = 0;  // building type
    std::string Name;
    int UpLevelType = 0;
    int MaxLevel = 0;
    bool CanBattle = false;
    bool CanDestory = false;
    bool ProductRes = false;
    // One entry per item in the cell, in order; a malformed item counts as 0.
    std::vector<int> MaxNumByLevel;
    int GridCount = 0;  // cells covered: 1, 3 or 7
    std::vector<int> DamagedEvents;
};

/// Building base data by building type.
class CsvBuildBaseConfig : public CsvExWrapper {
public:
    // Column numbers handed to the row reader, so they must follow the order of the table's
    // columns.
    enum eCsvBuildBase {
        Index = 0,
        Name = 1,
        UpLevelType = 2,
        MaxLevel = 3,
        CanBattle = 4,
        CanDestory = 5,
        ProductRes = 6,
        MaxNumByLevel = 7,
        GridCount = 8,
        ResIcon = 9,
        DamagedEvents = 10,
    };

    static std::unique_ptr<CsvBuildBaseConfig> CreateCsv() {
        return std::make_unique<CsvBuildBaseConfig>();
    }

    void _Load() override;
    /// Logs an error when the type has no row.
    const CsvBuildBaseData* GetData(int index) const;
    // Gives a view of the map itself, without a copy.
    const CsvRecordMap<int, CsvBuildBaseData>& GetAllData() const { return m_dicData; }

    CsvRecordMap<int, CsvBuildBaseData> m_dicData;
};

}  // namespace CsvHelper
