/*
 * Turns building placements, merges, repairs and certain grid events into statistics events and
 * goal-counter reports. The events leave through one bound sender, so binding has to come before
 * the first happening, or its event is dropped. Two flags hold the first-placement and first-merge
 * events of type 109 to one each between game resets. The goal counter is told directly and does
 * not depend on the sender.
 */
#include "game/hexmap/HexMapStat.h"

#include "engine/core/EngineContext.h"
#include "game/frame/Link.h"
#include "game/hexmap/GoalCounter.h"

namespace game {
namespace {
// What the game bound; a process reset forgets it.
struct Bound {
    std::function<void()> initUid;
    HexMapStat::Track track;
};

Bound& B() {
    return engine::EngineContext::Part<Bound>(engine::ResetStage::Game,
                                              engine::PartLife::UntilReset);
}

// Initialising this constant registers the reset handler during static initialisation, so both
// flags clear on a game reset and the first-time events can go out again.
const bool kResetRegistered = engine::EngineContext::OnReset(engine::ResetStage::Game, [] {
    HexMapStat::SummitBuilding109 = false;
    HexMapStat::MERGE_109 = false;
});
}  // namespace

void HexMapStat::Bind(std::function<void()> initUid, Track track) {
    B().initUid = std::move(initUid);
    B().track = std::move(track);
}

void HexMapStat::BindStat() {
    using TovoGame::Stat;
    Bind(&Stat::InitUID, [](StatEvent event, const std::string& param) {
        // The view points into param, so it is good for this call only.
        Stat::TrackFacebookEvent(
            event, param.empty() ? std::nullopt : std::optional<std::string_view>(param));
    });
}

void HexMapStat::Init() {
    if (B().initUid) B().initUid();
}

void HexMapStat::TrackFacebookEvent(StatEvent statEvent, const std::string& stringParam) {
    if (B().track) B().track(statEvent, stringParam);
}

void HexMapStat::TrackFacebookEvent(StatEvent statEvent, engine::Int2 pos) {
    TrackFacebookEvent(statEvent, PositionText(pos));
    // The goal line counts the same happenings.
    if (statEvent == StatEvent::CLOUD_CLEAR_X_Y)
        Link<GoalCounter>::Get().Report(GoalCounter::Kind::Cloud);
    if (statEvent == StatEvent::GREENING_X_Y)
        Link<GoalCounter>::Get().Report(GoalCounter::Kind::Wash);
}

std::string HexMapStat::PositionText(engine::Int2 pos) {
    return "{\"pos\":[" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + "]}";
}

std::string HexMapStat::BuildingText(int buildingType, engine::Int2 pos) {
    return "{\"type\":" + std::to_string(buildingType) + ", \"pos\":[" + std::to_string(pos.x) +
           ", " + std::to_string(pos.y) + "]}";
}

void HexMapStat::OnGridEvent(engine::Int2, int eventId) {
    if (eventId == 10024) {
        TrackFacebookEvent(StatEvent::GUIDE_GREENING_1);
    } else if (eventId == 30104) {
        TrackFacebookEvent(StatEvent::GUIDE_HALFPOLLUTION_1);
    }
}

void HexMapStat::OnBuildBuilding(int buildingType, engine::Int2 gridPos) {
    if (buildingType == 109 && !SummitBuilding109) {
        // Set even when no sender is bound. A first 109 sends this event and the general one
        // below; a second 109 sends just the general one.
        SummitBuilding109 = true;
        TrackFacebookEvent(StatEvent::BUILD_OCTOPUSCAR_FINISH_1);
    }
    TrackFacebookEvent(StatEvent::BUILD_CAMP_FINISH_1, BuildingText(buildingType, gridPos));
    Link<GoalCounter>::Get().Report(GoalCounter::Kind::Build);
}

void HexMapStat::OnMergeBuilding(int buildingType) {
    if (buildingType == 109 && !MERGE_109) {
        MERGE_109 = true;
        TrackFacebookEvent(StatEvent::COMPOSE_OCTOPUSCAR_FINISH_1);
    }
    Link<GoalCounter>::Get().Report(GoalCounter::Kind::Merge);
}

void HexMapStat::OnFixBuilding(int buildingType) {
    // No flag here: each repair of a 109 or 101 sends its event again, and a repair of another
    // type still counts for the goal line.
    if (buildingType == 109) {
        TrackFacebookEvent(StatEvent::REPAIR_OCTOPUSCAR_FINISH_1);
    } else if (buildingType == 101) {
        TrackFacebookEvent(StatEvent::REPAIR_MAINCITY_FINISH_1);
    }
    Link<GoalCounter>::Get().Report(GoalCounter::Kind::Fix);
}

}  // namespace game
