#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/MaterialShader.h"

namespace engine {

struct Texture;

/// A named shader with a colour and float properties. Shared materials come from the
/// package (`Materials/Mask.json`); renderers copy one into an instance to change it alone.
struct Material {
    std::string path;  // resource path it was loaded from; empty for an instance
    MaterialShader shader;
    Color color = Color::White();
    std::string texture;  // sprite path of the main texture; empty for none
    /// Set at run time (a render texture, a video surface); wins over `texture`.
    std::shared_ptr<const Texture> mainTexture;
    bool transparent = false;  // blended and drawn after the opaque queue, back to front
    int renderQueue = 0;       // lower draws first; 0: 2000 opaque, 3000 transparent

    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetFloat(std::string name, float value);
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    // The properties the shaders read, kept as they are set so drawing looks no name up.
    float cutoff() const { return m_cutoff; }            // "_Cutoff", 0.01 when not set
    float buildSwitch() const { return m_buildSwitch; }  // "_BuildSwitch", 0 when not set
    /// The texture drawn: `mainTexture`, else the one `texture` names (loaded once for each
    /// path it is given), else null.
    const Texture* drawnTexture() const;

private:
    std::map<std::string, float, std::less<>> m_floats;
    float m_cutoff = 0.01f;
    float m_buildSwitch = 0;
    mutable std::shared_ptr<const Texture> m_loaded;
    mutable std::string m_loadedPath;
};

/// Loads and caches the package's materials. Null (with an error line) when the path
/// names no material or the file is not one.
class Materials {
public:
    static std::shared_ptr<const Material> Load(std::string_view path);
    static void Clear();
};

}  // namespace engine
