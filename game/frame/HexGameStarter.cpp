#include "game/frame/HexGameStarter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/PreBuildMgr.h"
#include "game/config/CsvManager.h"
#include "game/events/GridEventMgr.h"
#include "game/events/ResourceMgr.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/ProcessState.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/HexEventListener.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/PlayerMgr.h"
#include "game/presentation/CameraMgr.h"
#include "game/presentation/EffectMgr.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/ResolutionMgr.h"
#include "game/presentation/SoundManager.h"
#include "game/services/FaceBookPlatform.h"
#include "game/story/TimelineMgr.h"
#include "game/ui/GoalMgr.h"
#include "game/ui/UIMgr.h"

namespace game {
namespace {

engine::Ref<HexGameStarter> g_instance;

void RegisterReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ProcessState::OnReset([] {
        g_instance.Reset();
        registered = false;
    });
}

}  // namespace

HexGameStarter* HexGameStarter::GetInstance() {
    return g_instance.Get();
}

engine::Int2 HexGameStarter::NormalizePos(engine::Vec3 inputPos) {
    const int row = static_cast<int>(std::floor(inputPos.z / (OuterRadius * 1.5f) + 0.5f));
    const int column = static_cast<int>(std::floor(
        (inputPos.x - InnerRadius * static_cast<float>(row)) / (InnerRadius * 2) + 0.5f));
    return {column, row};
}

void HexGameStarter::NormallizeAllGrid() {
    // Cells arrive with the hex map; until then there is nothing to snap.
}

void HexGameStarter::Awake() {
    g_instance = this;
    RegisterReset();
    HexMapStat::Init();
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::CreateUId);
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::LOADING_END);
    GameMsgMgr::GetInstance().AddListener<GameEvent::VIDEO_PLAYEND>(
        FGEventDelegate<GameEvent::VIDEO_PLAYEND>::Of<&HexGameStarter::OnCGPlayComplete>(this));
}

void HexGameStarter::Start() {
    CsvHelper::CsvManager::GetInstance().Init();
    ResourceMgr::GetInstance().Init();
    ResolutionMgr::GetInstance().Init();
    CameraMgr::GetInstance().Init();
    Hex_MapMgr::GetInstance().Init();
    BuildMgr::GetInstance().Init();
    PreBuildMgr::GetInstance().Init();
    UIMgr::GetInstance().Init();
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

void HexGameStarter::Update() {
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::VeskUpdate>(engine::Time::deltaTime());
    CameraMgr::GetInstance().ZoomByInput();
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

void HexGameStarter::OnCGPlayComplete(const std::string&) {
    if (EventCommitted) return;
    EventCommitted = true;
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::CG_END_1);
}

void HexGameStarter::OnDestroy() {
    // The bus outlives scenes; a destroyed starter must not be called.
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::VIDEO_PLAYEND>(
        FGEventDelegate<GameEvent::VIDEO_PLAYEND>::Of<&HexGameStarter::OnCGPlayComplete>(this));
}

}  // namespace game
