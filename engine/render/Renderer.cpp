#include "engine/render/Renderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/RenderFields.h"

namespace engine {

Material& Renderer::material() {
    if (!m_instance) {
        m_instance = sharedMaterial ? std::make_unique<Material>(*sharedMaterial)
                                    : std::make_unique<Material>();
        m_instance->path.clear();  // an instance was loaded from nowhere
    }
    return *m_instance;
}

Bounds Renderer::bounds() const {
    return {sceneObject().position(), {}};
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Renderer::bounds();
    return TransformBounds(sceneObject(), mesh->bounds);
}

Bounds TransformBounds(const SceneObject& object, const Bounds& local) {
    const Vec3 lo = local.min();
    const Vec3 hi = local.max();
    Bounds out{object.TransformPoint(lo), {}};
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(object.TransformPoint(
            {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return out;
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", static_cast<std::shared_ptr<const Material> MeshRenderer::*>(
                               &Renderer::sharedMaterial))
        .Field("sortingOrder", static_cast<int MeshRenderer::*>(&Renderer::sortingOrder));
}

}  // namespace engine
