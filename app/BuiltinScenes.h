#pragma once

namespace app {

/// The resource path of the hex-game scene.
inline constexpr const char* kHexGameScene = "Scenes/HexGame";

/// Scenes made in code, for packages that do not bring a scene file of that path.
void RegisterBuiltinScenes();

}  // namespace app
