#include "engine/render/Camera.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>("Camera")
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("depth", &Camera::depth);
}

}  // namespace engine
