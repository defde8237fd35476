/*
 * Holds player events, each an Index with an ordered list of type and parameter pairs. _Load
 * builds the records, and GetData looks one up by Index, giving null when there is none.
 */
#pragma once

#include <memory>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// What a player event pair does; GridEventMgr carries it out.
enum class PlayerEventType : int {
    Visible = 1,
    Ground = 2,
    Mask = 3,
    Transform = 4,
    BuildingDamagedEvent = 5,
    CameraDragEnable = 6,
};

class PlayerEventPair {
public:
    // 0 matches no enumerator; it stays, with parameter -1, when an item does not split into
    // exactly two parts.
    PlayerEventType EventType = static_cast<PlayerEventType>(0);
    int EventParam = -1;
};

struct PlayerEventData {
    int Index = 0;
    std::vector<PlayerEventPair> EventParams;
};

/// Player events 70000-79999.
class CsvPlayerEventConfig : public CsvExWrapper {
public:
    enum eCsvPlayerEvent { Index = 0, EventParams = 1 };

    static std::unique_ptr<CsvPlayerEventConfig> CreateCsv() {
        return std::make_unique<CsvPlayerEventConfig>();
    }

    void _Load() override;
    const PlayerEventData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, PlayerEventData> m_dicData;
};

}  // namespace CsvHelper
