/*
 * Registers, under kHexGameScene, a callback that builds the hex-game scene in code: a grid root,
 * a player and a starter component that is given both. The callback captures nothing, so each run
 * makes its own objects.
 */
#include "app/BuiltinScenes.h"

#include "engine/scene/SceneManager.h"
#include "game/frame/HexGameStarter.h"

namespace app {

void RegisterBuiltinScenes() {
    engine::SceneManager::RegisterScene(kHexGameScene, [](engine::Scene&) {
        auto* root = engine::SceneObject::Create("GridRoot");
        auto* player = engine::SceneObject::Create("Player");
        auto* starter =
            engine::SceneObject::Create("GameStarter")->AddComponent<game::HexGameStarter>();
        starter->GridRoot = root;
        starter->Player = player;
        starter->FixDelay = 1.0f;
        starter->PrebuildHeight = 1.0f;
        starter->LandingDuration = 0.3f;
        starter->CameraLB = {-20, -20};
        starter->CameraRT = {20, 20};
    });
}

}  // namespace app
