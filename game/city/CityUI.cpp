#include "game/city/CityUI.h"

#include "engine/assets/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/story/StoryGameMgr.h"

namespace game {

engine::SceneObject* CityUI::LoadUIPrefab(const engine::TemplateRef& prefab) {
    if (StoryGameMgr* story = StoryGameMgr::instance; story && story->uiRoot)
        return story->LoadUIPrefab(prefab);
    return engine::Templates::Instantiate(prefab.path, engine::SceneManager::Find("ui_root"));
}

}  // namespace game
