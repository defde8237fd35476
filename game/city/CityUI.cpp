/*
 * Finds the UI parent for city widgets and places elements over world objects by way of viewport
 * coordinates.
 */
#include "game/city/CityUI.h"

#include "engine/assets/Templates.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/city/SLG_Ground.h"
#include "game/story/StoryGameMgr.h"
#include "game/ui/UIFollow.h"

namespace game {

engine::SceneObject* CityUI::LoadUIPrefab(const engine::TemplateRef& prefab) {
    // A story manager whose uiRoot is unset also falls through to the lookup by name.
    if (StoryGameMgr* story = StoryGameMgr::instance; story && story->uiRoot)
        return story->LoadUIPrefab(prefab);
    return engine::Templates::Instantiate(prefab.path, engine::SceneManager::Find("ui_root"));
}

void CityUI::Follow(engine::SceneObject& element, const engine::SceneObject& target) {
    const SLG_Ground* ground = SLG_Ground::instance.Get();
    // Without a ground the size is zero, which the check below treats like a missing camera:
    // UIFollow does the placing instead.
    const engine::Vec2 size = ground ? ground->GetUIScreenSize() : engine::Vec2{};
    const engine::Camera* cam = engine::Camera::main();
    if (size.x <= 0 || size.y <= 0 || !cam) {
        UIFollow::Follow(element, target);
        return;
    }
    const engine::Vec3 v = cam->WorldToViewportPoint(target.position());
    element.SetLocalPosition(engine::Canvas::ViewportToCanvasLocal(v, size));
}

}  // namespace game
