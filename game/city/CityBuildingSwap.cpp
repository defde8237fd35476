/*
 * Instantiates the replacement under the same parent, then copies the centre and, if given, the
 * new id through the SceneEventListener2 of both objects.
 */
#include "game/city/CityBuildingSwap.h"

#include "engine/assets/Templates.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SceneEventListener2.h"

namespace game {

engine::SceneObject* CityBuildingSwap::Replace(const engine::SceneObject& old,
                                               const engine::TemplateRef& prefab,
                                               const int* newId) {
    engine::SceneObject* made = engine::Templates::Instantiate(prefab.path, old.parent());
    if (!made) return nullptr;
    auto* l = made->GetComponent<SceneEventListener2>();
    const auto* oldL = old.GetComponent<SceneEventListener2>();
    if (l && oldL) {
        l->SetCenterPos(oldL->CenterPos);
        if (newId) l->BuildingId = *newId;
    }
    // The old object is not touched; removing it is left to the caller.
    return made;
}

}  // namespace game
