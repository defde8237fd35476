#pragma once

#include "engine/json/Node.h"

namespace engine {
class SceneObject;
}

namespace app {

// Dump sections of resources and the UI (docs/runner.md).
engine::json::NodePtr ResourcesSection();
engine::json::NodePtr PanelsSection();
engine::json::NodePtr UiSection();

/// True when the element and what lies below it have graphics and none takes touches:
/// the runner's `click` then reaches nothing, as a finger would not.
bool RefusesTouches(const engine::SceneObject& o);

}  // namespace app
