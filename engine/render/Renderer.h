#pragma once

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

/// Something drawn for its object: plain data that a render backend reads each frame.
/// The headless build keeps renderers without drawing them. The object's layer decides
/// which cameras see it (Camera::cullingMask); `enabled` (and an active object) decides
/// whether it is drawn at all.
class Renderer : public Component {
public:
    /// The material shared with every renderer that loaded the same path.
    std::shared_ptr<const Material> sharedMaterial;
    int sortingOrder = 0;  // among renderers of one camera, lower draws first

    /// This renderer's own copy of the shared material, made on first use, so changes
    /// (shader floats, colour) touch this renderer alone.
    Material& material();
    bool hasInstanceMaterial() const { return m_instance != nullptr; }
    /// What a backend draws with: the instance when there is one, else the shared material.
    const Material* drawMaterial() const {
        return m_instance ? m_instance.get() : sharedMaterial.get();
    }
    void SetSharedMaterial(std::shared_ptr<const Material> m) {
        sharedMaterial = std::move(m);
        m_instance.reset();
    }
    int layer() const { return sceneObject().layer(); }
    /// Drawn this frame: enabled on an active object.
    bool visible() const { return isActiveAndEnabled(); }
    /// World-space box around what is drawn; empty at the object's position by default.
    virtual Bounds bounds() const;

private:
    std::unique_ptr<Material> m_instance;
};

/// Draws a mesh with the renderer's material.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh;

    /// The mesh bounds carried through the object's transform (an axis-aligned box
    /// around the turned box).
    Bounds bounds() const override;
};

/// World-space box around a local box seen through an object's transform.
Bounds TransformBounds(const SceneObject& object, const Bounds& local);

/// Registers Renderer kinds for scene and template files ("MeshRenderer").
void RegisterRenderComponents();

}  // namespace engine
