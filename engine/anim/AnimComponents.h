#pragma once

namespace engine {

/// Registers Animator and Director for scene and template files.
void RegisterAnimComponents();

}  // namespace engine
