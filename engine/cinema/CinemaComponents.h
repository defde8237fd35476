#pragma once

namespace engine {

/// Registers CinemaBrain, FreeLookRig and TargetGroup (with its members) for scene and
/// template files.
void RegisterCinemaComponents();

}  // namespace engine
