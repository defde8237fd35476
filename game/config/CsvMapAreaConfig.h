#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// A named set of cells (or offsets) that grid events act on.
struct CsvMapAreaData {
    int Index = 0;
    std::vector<engine::Int2> Grids;
};

class CsvMapAreaConfig : public CsvExWrapper {
public:
    enum eCsvMapArea { Index = 0, Grids = 1 };

    static std::unique_ptr<CsvMapAreaConfig> CreateCsv() {
        return std::make_unique<CsvMapAreaConfig>();
    }

    void _Load() override;
    const CsvMapAreaData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvMapAreaData> m_dicData;
};

}  // namespace CsvHelper
