#include "game/frame/HexGameStarter.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/HexGameSteps.h"
#include "game/frame/Link.h"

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

// Rows lie 1.5 * OuterRadius (about 4.157) apart in z, columns 2 * InnerRadius (about 4.8) apart
// in x, and each row is shifted by a further 2.4. The row must come first because the column
// subtracts that shift: x 7.2, z 4.2 gives row 1, then (7.2 - 2.4) / 4.8 = 1, so {1, 1}. Floor
// keeps negatives right: z -4.2 gives row -1, where a bare cast would give 0.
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
    Link<HexGameSteps>::Get().Awake(*this);
    GameMsgMgr::GetInstance().AddListener<GameEvent::VIDEO_PLAYEND>(
        FGEventDelegate<GameEvent::VIDEO_PLAYEND>::Of<&HexGameStarter::OnCGPlayComplete>(this));
}

void HexGameStarter::Start() {
    if (GivesWay()) return;
    // Leaving for another scene sets this one aside with the level in it; coming back finds
    // it as it was, so the managers are initialised once.
    if (engine::Scene* scene = sceneObject().scene()) scene->SetKeepWhenLeft(true);
    m_started = true;
    Link<HexGameSteps>::Get().Start(*this);
}

void HexGameStarter::Update() {
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::VeskUpdate>(engine::Time::deltaTime());
    Link<HexGameSteps>::Get().Update(*this);
}

void HexGameStarter::OnCGPlayComplete(const std::string&) {
    if (EventCommitted) return;
    EventCommitted = true;
    Link<HexGameSteps>::Get().CGPlayComplete(*this);
}

void HexGameStarter::OnDestroy() {
    if (m_idle) return;
    // The bus outlives scenes; a destroyed starter must not be called.
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::VIDEO_PLAYEND>(
        FGEventDelegate<GameEvent::VIDEO_PLAYEND>::Of<&HexGameStarter::OnCGPlayComplete>(this));
}

}  // namespace game
