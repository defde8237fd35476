/*
 * Switches on the hex game from the story by enabling its starter component in the scene.
 */
#include "game/story/HexGameNode.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/HexGameStarter.h"

namespace game {

void HexGameNode::OnEnter() {
    engine::SceneObject* o = engine::SceneManager::Find("GameStarter");
    // A missing object and a missing component both end as null and share one error.
    HexGameStarter* starter = o ? o->GetComponent<HexGameStarter>() : nullptr;
    if (!starter) {
        engine::Log::Error("HexGameNode " + name + ": no HexGameStarter on \"GameStarter\"");
        return;
    }
    starter->SetEnabled(true);
}

}  // namespace game
