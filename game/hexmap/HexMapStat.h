#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/services/Stat.h"

namespace game {

/// Turns happenings of the hex game into statistics events of the statistics service.
class HexMapStat {
public:
    using StatEvent = TovoGame::StatEvent;

    /// The sender of one event and its parameter text (empty for none).
    using Track = std::function<void(StatEvent, const std::string&)>;

    /// The statistics service binds itself here: the user-id set-up and the sender.
    /// Unbound, events are dropped.
    static void Bind(std::function<void()> initUid, Track track);

    /// Binds to the statistics service (Stat): the hex map reports to it, and it knows
    /// nothing of the hex map.
    static void BindStat();

    /// Makes sure the device's user id exists.
    static void Init();
    static void TrackFacebookEvent(StatEvent statEvent, const std::string& stringParam = {});
    /// With the position text {"pos":[x, y]}.
    static void TrackFacebookEvent(StatEvent statEvent, engine::Int2 pos);

    /// After every grid event.
    static void OnGridEvent(engine::Int2 gridPos, int eventId);
    /// A confirmed placement of a building of that type anchored at gridPos.
    static void OnBuildBuilding(int buildingType, engine::Int2 gridPos);
    /// A successful merge; the type is the one of the building that stays.
    static void OnMergeBuilding(int buildingType);
    static void OnFixBuilding(int buildingType);

    /// {"pos":[x, y]} and {"type":t, "pos":[x, y]}.
    static std::string PositionText(engine::Int2 pos);
    static std::string BuildingText(int buildingType, engine::Int2 pos);

    inline static bool SummitBuilding109 = false;  // first placement of a 109 reported
    inline static bool MERGE_109 = false;          // first merge of 109s reported
};

}  // namespace game
