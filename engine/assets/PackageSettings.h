#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/json/Node.h"

namespace engine {

class Package;

/// settings.json of the current package: the engine's own settings, and the whole file
/// for the game's services to read theirs from.
///
///     {"startScene": "Scenes/Story", "referenceResolution": [1280, 720],
///      "layers": {"18": "Building", "19": "Ground", "20": "PreBuild"}, ...}
class PackageSettings {
public:
    /// Reads the package's settings.json (a missing file means all defaults) and names
    /// the layers it lists. False, with error lines, when the file is not valid.
    static bool Load(const Package& package);

    static const std::string& startScene();
    static Int2 referenceResolution();
    /// The whole file; an empty table when there is none.
    static const json::Node& Root();
    static void Reset();
};

}  // namespace engine
