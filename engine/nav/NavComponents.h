#pragma once

namespace engine {

/// Registers NavMeshSurface and NavMeshAgent for scene and template files.
void RegisterNavComponents();

}  // namespace engine
