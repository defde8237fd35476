#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// One cell type: its models per state and the grid events of taps on it.
struct CsvGridData {
    int Index = 0;
    std::array<std::string, 3> GroundResArr;  // by eGroundStatus; empty means no model
    std::array<std::string, 5> CloudResArr;   // by eCloudStatus
    std::vector<int> GroundNormalEvents;
    std::vector<int> GroundHalfEvents;
    std::vector<int> GroundFullEvents;
    std::vector<int> CloudEvents;
};

/// Cell types by the map table's GridType.
class CsvGridResConfig : public CsvExWrapper {
public:
    enum eCsvMapGrid {
        Index = 0,
        GroundNormalRes = 1,
        GroundHalfDirtyRes = 2,
        GroundFullDirtyRes = 3,
        CloudRes1 = 4,
        CloudRes2 = 5,
        CloudRes3 = 6,
        CloudRes4 = 7,
        CloudRes5 = 8,
        GroundNormalEvents = 9,
        GroundHalfEvents = 10,
        GroundFullEvents = 11,
        CloudEvents = 12,
    };

    static std::unique_ptr<CsvGridResConfig> CreateCsv() {
        return std::make_unique<CsvGridResConfig>();
    }

    void _Load() override;
    const CsvGridData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvGridData> m_dicData;
};

}  // namespace CsvHelper
