#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// A PNG image of the package. Its pixels are read when a renderer first needs them.
struct Sprite {
    std::string path;  // resource path
    std::string file;  // the PNG file
    int width = 0;
    int height = 0;
    /// Edges a sliced image keeps unstretched, in the sprite's pixels: x left, y bottom,
    /// width right, height top. From the package settings' "spriteBorders"; zero: none.
    Rect border;
};

/// Loads and caches sprites. Null (with an error line) when the path names no PNG.
class Sprites {
public:
    static std::shared_ptr<const Sprite> Load(std::string_view path);
    /// Width and height from a PNG header; false when the bytes are not a PNG.
    static bool ReadPngSize(std::string_view bytes, int& width, int& height);
    static void Clear();
};

}  // namespace engine
