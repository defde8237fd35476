#pragma once

namespace game {

/// Registers the guide dialogue's components for templates.
void RegisterGuideTalkComponents();

}  // namespace game
