#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct CsvUIEventData {
    int Index = 0;
    std::string ResPath;                      // event-panel template
    std::vector<std::vector<int>> BtnEvents;  // grid event ids, one group per confirm button
    std::vector<int> FailEvents;              // grid event ids of the refuse button
    bool IgnoreGridPos = false;
};

/// Event panels opened by UI grid events.
class CsvUIEventConfig : public CsvExWrapper {
public:
    enum eCsvUIEventData {
        Index = 0,
        ResPath = 1,
        BtnEvents = 2,
        FailEvents = 3,
        IgnoreGridPos = 4
    };

    static std::unique_ptr<CsvUIEventConfig> CreateCsv() {
        return std::make_unique<CsvUIEventConfig>();
    }

    void _Load() override;
    const CsvUIEventData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvUIEventData> m_dicData;
};

}  // namespace CsvHelper
