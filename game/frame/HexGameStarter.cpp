#include "game/frame/HexGameStarter.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/PreBuildMgr.h"
#include "game/config/CsvManager.h"
#include "game/events/GridEventMgr.h"
#include "game/events/TimelineMgr.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/EffectMgr.h"
#include "game/hexmap/HexEventListener.h"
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
namespace {

struct Started {
    engine::Ref<HexGameStarter> instance;
};

engine::Ref<HexGameStarter>& Instance() {
    return engine::EngineContext::Part<Started>(engine::ResetStage::Game,
                                                engine::PartLife::UntilReset)
        .instance;
}

}  // namespace

HexGameStarter* HexGameStarter::GetInstance() {
    return Instance().Get();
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

// The managers hold one hex game for the process, and its objects live in the scene that
// started it (kept aside while other scenes show). A second starter must not rebuild them.
bool HexGameStarter::GivesWay() {
    const HexGameStarter* live = Instance().Get();
    if (!m_idle) {
        if (!live || live == this || !live->m_started) return false;
        const engine::Scene* home = live->sceneObject().scene();
        engine::Log::Error("HexGameStarter on '" + sceneObject().name() +
                           "': the hex game runs already in " + (home ? home->path() : "?") +
                           "; switch back to that scene. This starter stays idle");
        m_idle = true;
    }
    SetEnabled(false);
    return true;
}

void HexGameStarter::Awake() {
    if (GivesWay()) return;
    Instance() = this;
    HexMapStat::Init();
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::CreateUId);
    HexMapStat::TrackFacebookEvent(HexMapStat::StatEvent::LOADING_END);
    GameMsgMgr::GetInstance().AddListener<GameEvent::VIDEO_PLAYEND>(
        FGEventDelegate<GameEvent::VIDEO_PLAYEND>::Of<&HexGameStarter::OnCGPlayComplete>(this));
}

void HexGameStarter::Start() {
    if (GivesWay()) return;
    // Leaving for another scene sets this one aside with the level in it; coming back finds
    // it as it was, so the managers are initialised once.
    if (engine::Scene* scene = sceneObject().scene()) scene->SetKeepWhenLeft(true);
    m_started = true;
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
    if (m_idle) return;
    // The bus outlives scenes; a destroyed starter must not be called.
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::VIDEO_PLAYEND>(
        FGEventDelegate<GameEvent::VIDEO_PLAYEND>::Of<&HexGameStarter::OnCGPlayComplete>(this));
}

}  // namespace game
