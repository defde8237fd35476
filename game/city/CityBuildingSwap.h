#pragma once

#include "engine/assets/TemplateRef.h"

namespace engine {
class SceneObject;
}

namespace game {

/// A building put in another's place (an upgrade, a merge's result).
struct CityBuildingSwap {
    /// A copy of `prefab` under `old`'s parent at `old`'s centre; with `newId`, that
    /// building id. Null when the template is missing (its error line is logged).
    static engine::SceneObject* Replace(const engine::SceneObject& old,
                                        const engine::TemplateRef& prefab, const int* newId);
};

}  // namespace game
