#pragma once

#include <string>

#include "engine/json/Node.h"

namespace app {

// Dump sections of resources and the UI (docs/runner.md).
engine::json::NodePtr ResourcesSection();
engine::json::NodePtr PanelsSection();
engine::json::NodePtr UiSection();
/// The goal line shown now, or null.
engine::json::NodePtr GoalSection();

/// The runner's `click PATH`: a click on the element at the scene path, as a finger would
/// give it (nothing when the element takes no touches). An error text when there is no
/// active element there.
std::string ClickPath(const std::string& path);

}  // namespace app
