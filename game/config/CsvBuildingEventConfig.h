#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct CsvBuildingEventData {
    int Index = 0;
    int BuildingID = 0;  // building type
    int Level = 0;
    bool Damaged = false;
    bool IsPrebuild = false;  // start a placement preview instead of placing
    engine::Int2 GuideGrid{2147483647, 2147483647};
    bool GuideGridValid = false;
    /// The one field that changes after loading: the dispatcher clears it when it runs
    /// the guided preview, so each guided preview happens once per run.
    bool GuideValid = false;
    std::vector<int> GuideEvents;
};

/// Building events 80000-89999.
class CsvBuildingEventConfig : public CsvExWrapper {
public:
    enum eCsvBuildingEvent {
        Index = 0,
        BuildingID = 1,
        Level = 2,
        Damaged = 3,
        IsPrebuild = 4,
        GuideGrid = 5,
        GuideEvents = 6,
    };

    static std::unique_ptr<CsvBuildingEventConfig> CreateCsv() {
        return std::make_unique<CsvBuildingEventConfig>();
    }

    void _Load() override;
    CsvBuildingEventData* GetData(int index) { return m_dicData.Find(index); }
    const CsvBuildingEventData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvBuildingEventData> m_dicData;
};

}  // namespace CsvHelper
