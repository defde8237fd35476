#pragma once

#include "engine/assets/TemplateRef.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Where the city's widgets and guide panels are made: under the story's UI root.
struct CityUI {
    /// A copy of the template under the story manager's UI root; without a story manager
    /// (a city scene started on its own) under the scene object "ui_root". Null, with the
    /// template loader's error line, when the template is missing.
    static engine::SceneObject* LoadUIPrefab(const engine::TemplateRef& prefab);
};

}  // namespace game
