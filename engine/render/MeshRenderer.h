#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer;

/// A renderer's mesh. It reads as the shared pointer it holds; assigning it tells the
/// renderer's index that the bounds changed.
class RendererMesh {
public:
    explicit RendererMesh(MeshRenderer& owner) : m_owner(&owner) {}
    /// A copy (`auto m = renderer->mesh;`) holds the mesh and belongs to no renderer.
    RendererMesh(const RendererMesh& other) : m_owner(nullptr) { *this = other.m_mesh; }
    ~RendererMesh();
    RendererMesh& operator=(const RendererMesh& other) { return *this = other.m_mesh; }
    RendererMesh& operator=(std::shared_ptr<const Mesh> mesh);
    RendererMesh& operator=(std::nullptr_t) { return *this = std::shared_ptr<const Mesh>(); }
    void reset() { *this = nullptr; }

    const Mesh* get() const { return m_mesh.get(); }
    const Mesh& operator*() const { return *m_mesh; }
    const Mesh* operator->() const { return m_mesh.get(); }
    explicit operator bool() const { return m_mesh != nullptr; }
    operator const std::shared_ptr<const Mesh>&() const { return m_mesh; }
    const std::shared_ptr<const Mesh>& shared() const { return m_mesh; }
    friend bool operator==(const RendererMesh& a, const RendererMesh& b) {
        return a.m_mesh == b.m_mesh;
    }
    template <class T>
    friend bool operator==(const RendererMesh& a, const std::shared_ptr<T>& b) {
        return a.m_mesh == b;
    }
    friend bool operator==(const RendererMesh& a, const Mesh* b) { return a.m_mesh.get() == b; }
    friend bool operator==(const RendererMesh& a, std::nullptr_t) { return !a.m_mesh; }

private:
    MeshRenderer* m_owner;
    std::shared_ptr<const Mesh> m_mesh;
};

/// Draws a mesh with a material for every camera whose culling mask has the object's
/// layer. Renderers sharing mesh and material are drawn together in one call, each with
/// its own placement and `tint`, so a tint change costs nothing in draw calls.
class MeshRenderer : public Component {
public:
    RendererMesh mesh{*this};
    std::shared_ptr<const Material> sharedMaterial;
    Color tint = Color::White();
    int sortingOrder = 0;  // within one render queue, lower draws first

    /// The renderer's own copy of the shared material, made on first use; changes to it
    /// touch this renderer only (and give it a draw call of its own).
    Material* material();
    /// What draws: the own copy when there is one, else the shared material.
    const Material* activeMaterial() const {
        return m_instance ? m_instance.get() : sharedMaterial.get();
    }
    /// Sets the shared material and drops the own copy.
    void SetSharedMaterial(std::shared_ptr<const Material> m) {
        sharedMaterial = std::move(m);
        m_instance.reset();
    }

    ~MeshRenderer() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<MeshRenderer>;
    friend class RenderIndex;
    friend class RendererMesh;
    std::shared_ptr<Material> m_instance;
    int m_enabledIndex = -1;
    int m_indexEntry = -1;  // slot in the renderer's index while enabled
};

/// The one directional light of simple lit materials: shines along its object's forward.
class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1;
    float ambient = 0.35f;  // share of the colour that lit surfaces keep in shadow

    ~Light() override { EnabledList<Light>::Remove(this); }

protected:
    void OnEnable() override { EnabledList<Light>::Add(this); }
    void OnDisable() override { EnabledList<Light>::Remove(this); }

private:
    friend class EnabledList<Light>;
    int m_enabledIndex = -1;
};
}  // namespace engine
