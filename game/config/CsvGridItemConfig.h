#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// A grid event fired some time after an item is picked up.
struct ItemEventPair {
    float delayTime = 0;  // seconds
    int eventId = -1;
};

struct CsvGridItemData {
    int Index = 0;
    std::string ResPath;  // item template
    std::vector<ItemEventPair> EventParams;
};

/// Items that grid events put on cells.
class CsvGridItemConfig : public CsvExWrapper {
public:
    enum CsvGridItem { Index = 0, ResPath = 1, EventData = 2 };

    static std::unique_ptr<CsvGridItemConfig> CreateCsv() {
        return std::make_unique<CsvGridItemConfig>();
    }

    void _Load() override;
    const CsvGridItemData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvGridItemData> m_dicData;
};

}  // namespace CsvHelper
