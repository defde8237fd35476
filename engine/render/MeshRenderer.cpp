/*
 * Copies the shared material on first use, clears the copy's `path` and falls back to Unlit/Color
 * when no shader is named.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material* MeshRenderer::material() {
    if (!m_instance) {
        m_instance = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                    : std::make_shared<Material>();
        m_instance->path.clear();
        if (m_instance->shader.empty()) m_instance->shader = "Unlit/Color";
    }
    return m_instance.get();
}

}  // namespace engine
