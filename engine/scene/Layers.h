#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Names of the 32 scene layers. The package settings name the game's own layers.
class Layers {
public:
    /// -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// "" for an unnamed layer.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    /// Back to the built-in names ("Default" 0, "UI" 5).
    static void Reset();
};

}  // namespace engine
