/*
 * Runs the hex game's managers for the starter, which calls in through Link: statistics when it
 * wakes, one pass of Init calls when it starts, then camera and shortcut keys each frame. It keeps
 * no state, so the order of calls is what matters.
 */
#include "game/frame/HexGameStartup.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/PreBuildMgr.h"
#include "game/config/CsvManager.h"
#include "game/events/GridEventMgr.h"
#include "game/events/TimelineMgr.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/EffectMgr.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/PlayerMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/SoundManager.h"
#include "game/resources/ResourceMgr.h"
#include "game/services/FaceBookPlatform.h"
#include "game/ui/GoalMgr.h"
#include "game/ui/UIMgr.h"

namespace game {

void HexGameStartup::Awake(HexGameStarter&) {
    HexMapStat::Init();
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::CreateUId);
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::LOADING_END);
}

void HexGameStartup::Start(HexGameStarter&) {
    CsvHelper::CsvManager::GetInstance().Init();
    ResourceMgr::GetInstance().Init();
    ResolutionMgr::GetInstance().Init();
    // Reads its pan limits from the live starter, which made itself the instance in Awake; without
    // one the limits would span INT_MIN to INT_MAX.
    CameraMgr::GetInstance().Init();
    Hex_MapMgr::GetInstance().Init();
    BuildMgr::GetInstance().Init();
    PreBuildMgr::GetInstance().Init();
    UIMgr::GetInstance().Init();
    // Empties the timer list and restarts ids at 1, so a timer registered before this line would
    // be lost.
    TimerMgr::GetInstance().Init();
    EffectMgr::GetInstance().Init();
    PlayerMgr::GetInstance().Init();
    TimelineMgr::GetInstance().Init();
    FaceBookPlatform::GetInstance().Init();
    HexProject::SoundManager::GetInstance().Init();
    GameSettings::Apply();          // the player's stored volumes
    GoalMgr::GetInstance().Init();  // before the start events, which may end in a goal
    GridEventMgr::GetInstance().Init();
}

void HexGameStartup::Update(HexGameStarter&) {
    CameraMgr::GetInstance().ZoomByInput();
    // A zoom has already refitted the view; this call catches a resized window and returns early
    // when screen and zoom are unchanged.
    CameraMgr::GetInstance().FitScreen();

    // Developer shortcuts, at most one a frame.
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::K)) {
        engine::Log::Warning("点击K键");
        BuildMgr::GetInstance().PreBuildTarget(101, 1);
    } else if (Input::GetKeyDown(KeyCode::F)) {
        GridEventMgr::GetInstance().DoEvent({0, 0}, 90001);
    } else if (Input::GetKeyDown(KeyCode::G)) {
        GridEventMgr::GetInstance().DoEvent({0, 0}, 90002);
    }
}

// Needs no guard against repeats: the starter's EventCommitted flag lets only the first call
// through.
void HexGameStartup::CGPlayComplete(HexGameStarter&) {
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::CG_END_1);
}

}  // namespace game
