/*
 * Ties a renderer's mesh and enabled state to the render index: assigning a mesh moves the use
 * counts and queues the renderer, while enabling, disabling and destruction update both the
 * enabled list and the index.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderIndex.h"

namespace engine {

RendererMesh::~RendererMesh() {
    if (m_owner && m_mesh) --m_mesh->rendererUses;
}

RendererMesh& RendererMesh::operator=(std::shared_ptr<const Mesh> mesh) {
    if (mesh == m_mesh) return *this;
    if (!m_owner) {
        m_mesh = std::move(mesh);
        return *this;
    }
    if (m_mesh) --m_mesh->rendererUses;
    if (mesh) ++mesh->rendererUses;
    m_mesh = std::move(mesh);
    // Comes after the new pointer is stored, but only queues the entry: the bounds are read at the
    // next query.
    RenderIndex::Changed(*m_owner);
    return *this;
}

MeshRenderer::~MeshRenderer() {
    EnabledList<MeshRenderer>::Remove(this);
    // Returns at once when OnDisable has already taken the entry out.
    RenderIndex::Remove(*this);
}

void MeshRenderer::OnEnable() {
    EnabledList<MeshRenderer>::Add(this);
    RenderIndex::Add(*this);
}

void MeshRenderer::OnDisable() {
    EnabledList<MeshRenderer>::Remove(this);
    RenderIndex::Remove(*this);
}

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
