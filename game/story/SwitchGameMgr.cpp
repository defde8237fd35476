/*
 * Keeps the global switch between story and fight game: it loads scenes on request and shows or
 * hides a list of fight objects. Start subscribes to FightGame_End, which hides them again, and
 * OnDestroy undoes the subscription.
 */
#include "game/story/SwitchGameMgr.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameMsgMgr.h"

namespace game {

// Known from the scene's load on, so that a story node entered by a Start that runs before
// this one finds it.
void SwitchGameMgr::Awake() {
    instance = this;
}

void SwitchGameMgr::Start() {
    instance = this;
    if (!sceneObject().parent()) engine::SceneManager::DontDestroyOnLoad(&sceneObject());
    GameMsgMgr::GetInstance().AddListener<GameEvent::FightGame_End>(
        FGEventDelegate<GameEvent::FightGame_End>::Of<&SwitchGameMgr::OnFightGameEnd>(this));
    // OnDestroy may run without Start having run, so the flag records whether there is a listener
    // to remove.
    m_listening = true;
    FightGameObjects.clear();
    ShowFightGame(false);
}

void SwitchGameMgr::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::H)) ShowFightGame(true);
}

void SwitchGameMgr::OnDestroy() {
    if (m_listening)
        GameMsgMgr::GetInstance().RemoveListener<GameEvent::FightGame_End>(
            FGEventDelegate<GameEvent::FightGame_End>::Of<&SwitchGameMgr::OnFightGameEnd>(this));
    // A manager that has since taken over as instance is left in place.
    if (instance == this) instance = nullptr;
}

void SwitchGameMgr::SwitchGame(const std::string& scenePath) {
    // An empty path is refused here, so the current scene stays loaded.
    if (scenePath.empty()) {
        engine::Log::Error("SwitchGameMgr: no scene to switch to");
        return;
    }
    engine::SceneManager::LoadScene(scenePath);
}

void SwitchGameMgr::PlayFightGame() {
    ShowFightGame(true);
}

void SwitchGameMgr::OnFightGameEnd(int) {
    ShowFightGame(false);
}

void SwitchGameMgr::ShowFightGame(bool show) {
    // Objects destroyed since they were listed resolve to null and are skipped.
    for (auto& ref : FightGameObjects)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(show);
}

}  // namespace game
