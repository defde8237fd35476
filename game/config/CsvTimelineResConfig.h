/*
 * Declares the record that ties a timeline id to its template and grid position, and the table
 * that maps those ids to records.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct CsvTLResData {
    int Index = 0;        // timeline id
    std::string ResPath;  // timeline template
    engine::Int2 GridPos;
    bool NeedDestroy = false;  // remove the timeline object when it ends
};

class CsvTimelineResConfig : public CsvExWrapper {
public:
    // The values are the zero-based column numbers that _Load reads, so they must change together
    // with the table's column order.
    enum eCsvTLResData { Index = 0, ResPath = 1, GridPos = 2, NeedDestroy = 3 };

    static std::unique_ptr<CsvTimelineResConfig> CreateCsv() {
        return std::make_unique<CsvTimelineResConfig>();
    }

    void _Load() override;
    const CsvTLResData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvTLResData> m_dicData;
};

}  // namespace CsvHelper
