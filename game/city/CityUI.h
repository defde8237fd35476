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
    /// Places a UI element over a world object: with the city's UI size while a city ground
    /// is live (the hex map's resolution manager has none there), else as UIFollow does.
    static void Follow(engine::SceneObject& element, const engine::SceneObject& target);
};

}  // namespace game
