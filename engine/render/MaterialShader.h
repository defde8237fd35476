#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/render/RenderBackend.h"

namespace engine {

/// A material's shader name. The renderer's kind for it is worked out when the name is set,
/// so that drawing never looks a name up.
class MaterialShader {
public:
    MaterialShader() = default;
    MaterialShader& operator=(std::string name) {
        m_name = std::move(name);
        m_kind = ShaderKind::UnlitColor;
        m_known = ShaderFromName(m_name, m_kind);
        return *this;
    }
    MaterialShader& operator=(const char* name) { return *this = std::string(name); }

    const std::string& name() const { return m_name; }
    operator const std::string&() const { return m_name; }
    bool empty() const { return m_name.empty(); }
    /// Unlit/Color for a name the renderer does not have (`known` false).
    ShaderKind kind() const { return m_kind; }
    bool known() const { return m_known; }
    friend bool operator==(const MaterialShader& a, std::string_view b) { return a.m_name == b; }

private:
    std::string m_name;
    ShaderKind m_kind = ShaderKind::UnlitColor;
    bool m_known = false;
};

}  // namespace engine
