/*
 * Holds panel events in row order, keyed by Index: _Load fills the map from the parsed rows, and
 * GetData then returns a pointer into it, or null for an unknown index.
 */
#pragma once

#include <memory>
#include <string>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct CsvPanelEventData {
    int Index = 0;
    std::string ResPath;  // panel template
    int EventType = 0;    // 0 opens the panel, 1 closes it
};

/// Panel events 90000-99999.
class CsvPanelEventCfg : public CsvExWrapper {
public:
    // Column positions within a row, as _Load reads them.
    enum eCsvPanelEvent { Index = 0, ResPath = 1, EventType = 2 };

    static std::unique_ptr<CsvPanelEventCfg> CreateCsv() {
        return std::make_unique<CsvPanelEventCfg>();
    }

    void _Load() override;
    const CsvPanelEventData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvPanelEventData> m_dicData;
};

}  // namespace CsvHelper
