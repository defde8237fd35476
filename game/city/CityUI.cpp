#include "game/city/CityUI.h"

#include "engine/assets/Templates.h"
#include "engine/scene/SceneManager.h"

namespace game {

engine::SceneObject* CityUI::LoadUIPrefab(const engine::TemplateRef& prefab) {
    return engine::Templates::Instantiate(prefab.path, engine::SceneManager::Find("ui_root"));
}

}  // namespace game
