/*
 * Ties the field names used in component data to members of the render components, with limits
 * chained after the field they belong to.
 */
#include "engine/render/Camera.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"

namespace engine {

void RegisterRenderComponents() {
    // The angle stays below 180 degrees because the view size uses the tangent of its half, which
    // grows without bound towards 90. The clear flags, viewport and target texture are not bound
    // here.
    ComponentRegistry::Register<Camera>("Camera")
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Above(0)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Range(1, 179)
        .Field("depth", &Camera::depth)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Range(0)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Above(0)
        .Field("backgroundColor", &Camera::backgroundColor);
    // The data name "material" fills the member sharedMaterial, so the two names differ.
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::sharedMaterial)
        .Field("tint", &MeshRenderer::tint)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
    ComponentRegistry::Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient);
}

}  // namespace engine
