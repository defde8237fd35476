#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct Texture;

/// A named shader with a colour and float properties. Shared materials come from the
/// package (`Materials/Mask.json`); renderers copy one into an instance to change it alone.
struct Material {
    std::string path;    // resource path it was loaded from; empty for an instance
    std::string shader;  // shader name, looked up by the renderer
    Color color = Color::White();
    std::map<std::string, float, std::less<>> floats;
    std::string texture;  // sprite path of the main texture; empty for none
    /// Set at run time (a render texture, a video surface); wins over `texture`.
    std::shared_ptr<const Texture> mainTexture;
    bool transparent = false;  // blended and drawn after the opaque queue, back to front
    int renderQueue = 0;       // lower draws first; 0: 2000 opaque, 3000 transparent

    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetFloat(std::string name, float value) { floats[std::move(name)] = value; }
};

/// Loads and caches the package's materials. Null (with an error line) when the path
/// names no material or the file is not one.
class Materials {
public:
    static std::shared_ptr<const Material> Load(std::string_view path);
    static void Clear();
};

}  // namespace engine
