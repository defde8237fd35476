#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/json/Node.h"

namespace engine {

class Package;

/// What media may cost, from settings.json "mediaLimits" (each key optional):
///
///     "mediaLimits": {"textureSide": 8192, "texturePixels": 16777216, "clipPixels": 2073600,
///                     "soundSeconds": 120, "meshTriangles": 200000}
///
/// A file past a limit is refused with an error line naming it.
struct MediaLimits {
    int textureSide = 8192;              // longest side of a PNG (the GL limit may be lower)
    long long texturePixels = 16777216;  // width * height of a PNG (64 MB decoded)
    long long clipPixels = 2073600;      // width * height of a video clip's pictures
    double soundSeconds = 120;           // length of a sound decoded into memory
    int meshTriangles = 200000;          // triangles of a mesh file
};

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
    static const MediaLimits& mediaLimits();
    /// Limits without a package (fuzz targets that keep each input cheap).
    static void SetMediaLimits(const MediaLimits& limits);
    /// The whole file; an empty table when there is none.
    static const json::Node& Root();
    static void Reset();
};

}  // namespace engine
