/*
 * Holds the resource table's records in a map filled by `_Load`, for lookup by index or a walk
 * over them all.
 */
#pragma once

#include <memory>
#include <string>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct CsvGameResData {
    int Index = 0;  // resource type
    std::string ResName;
    int InitialNum = 0;
};

/// The player's resource types and starting amounts.
class CsvGameResConfig : public CsvExWrapper {
public:
    // Column numbers, which `_Load` hands to the cell readers: they must match the column order of
    // the text. Inside `_Load`, plain `Index` is column 0, while `d.Index` is the value.
    enum eCsvGameRes { Index = 0, ResName = 1, InitialNum = 2 };

    static std::unique_ptr<CsvGameResConfig> CreateCsv() {
        return std::make_unique<CsvGameResConfig>();
    }

    void _Load() override;
    const CsvGameResData* GetData(int index) const { return m_dicData.Find(index); }
    /// In row order.
    const CsvRecordMap<int, CsvGameResData>& GetAllData() const { return m_dicData; }

    CsvRecordMap<int, CsvGameResData> m_dicData;
};

}  // namespace CsvHelper
