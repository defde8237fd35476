#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// A grid event run some time after an effect starts.
struct AnimeEventPair {
    float delayTime = 0;  // seconds
    int eventId = -1;
};

struct CsvAnimeData {
    int Index = 0;
    std::string ResPath;    // effect template
    float DestroyTime = 0;  // seconds
    std::vector<AnimeEventPair> EventParams;
    bool EffectGridItem = false;
};

/// Animation effects run by animation grid events.
class CsvAnimeEventConfig : public CsvExWrapper {
public:
    enum eCsvAnimeData {
        Index = 0,
        ResPath = 1,
        DestroyTime = 2,
        EventParams = 3,
        EffectGridItem = 4
    };

    static std::unique_ptr<CsvAnimeEventConfig> CreateCsv() {
        return std::make_unique<CsvAnimeEventConfig>();
    }

    void _Load() override;
    const CsvAnimeData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvAnimeData> m_dicData;
};

}  // namespace CsvHelper
