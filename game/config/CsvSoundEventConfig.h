/*
 * Describes a sound event row, its column order and the map that _Load fills and GetData searches
 * by event id.
 */
#pragma once

#include <memory>
#include <string>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct SoundEventData {
    int EventId = 0;
    int SoundType = 0;  // 0 plays music, anything else a sound effect
    std::string ResPath;
    // GridEventMgr passes this on for music; a sound effect is started without it.
    bool Loop = false;
};

/// Sound events 120000-129999.
class CsvSoundEventConfig : public CsvExWrapper {
public:
    enum eCsvSoundEvent {
        EventId = 0,
        SoundType = 1,
        ResPath = 2,
        Loop = 3,
    };

    static std::unique_ptr<CsvSoundEventConfig> CreateCsv() {
        return std::make_unique<CsvSoundEventConfig>();
    }

    void _Load() override;
    // Null when the id has no row.
    const SoundEventData* GetData(int eventId) const { return m_dicData.Find(eventId); }

    CsvRecordMap<int, SoundEventData> m_dicData;
};

}  // namespace CsvHelper
