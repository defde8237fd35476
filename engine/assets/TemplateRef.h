#pragma once

#include <string>

namespace engine {

/// A template of the package named by its resource path ("Prefab/Effect/Build").
/// Empty when the scene author left it unset; users say what they do then.
struct TemplateRef {
    std::string path;

    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine
