#include "game/hexmap/HexMapStat.h"

#include "game/frame/ProcessState.h"
#include "game/ui/GoalMgr.h"

namespace game {
namespace {
std::function<void()> g_initUid;
HexMapStat::Track g_track;

void RegisterReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ProcessState::OnReset([] {
        g_initUid = nullptr;
        g_track = nullptr;
        HexMapStat::SummitBuilding109 = false;
        HexMapStat::MERGE_109 = false;
        registered = false;
    });
}
}  // namespace

void HexMapStat::Bind(std::function<void()> initUid, Track track) {
    RegisterReset();
    g_initUid = std::move(initUid);
    g_track = std::move(track);
}

void HexMapStat::BindStat() {
    using TovoGame::Stat;
    Bind(&Stat::InitUID, [](StatEvent event, const std::string& param) {
        Stat::TrackFacebookEvent(
            event, param.empty() ? std::nullopt : std::optional<std::string_view>(param));
    });
}

void HexMapStat::Init() {
    if (g_initUid) g_initUid();
}

void HexMapStat::TrackFacebookEvent(StatEvent statEvent, const std::string& stringParam) {
    if (g_track) g_track(statEvent, stringParam);
}

void HexMapStat::TrackFacebookEvent(StatEvent statEvent, engine::Int2 pos) {
    TrackFacebookEvent(statEvent, PositionText(pos));
    // The goal line counts the same happenings.
    if (statEvent == StatEvent::CLOUD_CLEAR_X_Y)
        GoalMgr::GetInstance().Report(GoalMgr::Kind::Cloud);
    if (statEvent == StatEvent::GREENING_X_Y) GoalMgr::GetInstance().Report(GoalMgr::Kind::Wash);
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
        RegisterReset();
        SummitBuilding109 = true;
        TrackFacebookEvent(StatEvent::BUILD_OCTOPUSCAR_FINISH_1);
    }
    TrackFacebookEvent(StatEvent::BUILD_CAMP_FINISH_1, BuildingText(buildingType, gridPos));
    GoalMgr::GetInstance().Report(GoalMgr::Kind::Build);
}

void HexMapStat::OnMergeBuilding(int buildingType) {
    if (buildingType == 109 && !MERGE_109) {
        RegisterReset();
        MERGE_109 = true;
        TrackFacebookEvent(StatEvent::COMPOSE_OCTOPUSCAR_FINISH_1);
    }
    GoalMgr::GetInstance().Report(GoalMgr::Kind::Merge);
}

void HexMapStat::OnFixBuilding(int buildingType) {
    if (buildingType == 109) {
        TrackFacebookEvent(StatEvent::REPAIR_OCTOPUSCAR_FINISH_1);
    } else if (buildingType == 101) {
        TrackFacebookEvent(StatEvent::REPAIR_MAINCITY_FINISH_1);
    }
    GoalMgr::GetInstance().Report(GoalMgr::Kind::Fix);
}

}  // namespace game
