#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/frame/GameEvent.h"

namespace game {

/// Loads scenes for the story (the story's objects survive) and switches the fight
/// presentation on and off. Its object survives scene loads.
class SwitchGameMgr : public engine::Component {
public:
    inline static SwitchGameMgr* instance = nullptr;

    std::vector<engine::Ref<engine::SceneObject>> FightGameObjects;
    std::vector<engine::Ref<engine::SceneObject>> StoryGameObjects;  // kept for content

    static SwitchGameMgr* GetInstance() { return instance; }
    /// Loads the scene at `scenePath` in place of the loaded ones (at the next frame).
    void SwitchGame(const std::string& scenePath);
    void PlayFightGame();
    void OnFightGameEnd(int result);
    void ShowFightGame(bool show);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool m_listening = false;
};

}  // namespace game
