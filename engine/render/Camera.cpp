#include "engine/render/Camera.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/cinema/CinemaBrain.h"
#include "engine/cinema/FreeLookRig.h"
#include "engine/cinema/TargetGroup.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchSurface.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterEngineComponents() {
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
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::sharedMaterial)
        .Field("tint", &MeshRenderer::tint)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterTouchSurface();
    RegisterUIComponents();
    ComponentRegistry::Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient);
    RegisterAudioComponents();
    RegisterVideoComponents();
    ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface")
        .Field("mesh", &NavMeshSurface::mesh)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Range(0, 1e30, true)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Range(0, 1e30, true)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Range(0)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Range(0, 1e30, true)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Range(0)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Range(0, 90);
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Range(0)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Range(0)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Range(0)
        .Field("radius", &NavMeshAgent::radius)
        .Range(0, 3, true)
        .Field("height", &NavMeshAgent::height)
        .Range(0, 1e30, true)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Range(0);
    ComponentRegistry::Register<CinemaBrain>("CinemaBrain")
        .Field("defaultBlend", &CinemaBrain::defaultBlend)
        .Range(0);
    ComponentRegistry::Register<FreeLookRig>("FreeLookRig")
        .Field("follow", &FreeLookRig::follow)
        .Field("lookAt", &FreeLookRig::lookAt)
        .Field("priority", &FreeLookRig::priority)
        .Field("radius", &FreeLookRig::radius)
        .Field("height", &FreeLookRig::height)
        .Field("verticalAxis", &FreeLookRig::verticalAxis)
        .Range(0, 1);
    TypeRegistry::Register<TargetGroupMember>("TargetGroupMember")
        .Field("target", &TargetGroupMember::target)
        .Field("weight", &TargetGroupMember::weight)
        .Field("radius", &TargetGroupMember::radius);
    ComponentRegistry::Register<TargetGroup>("TargetGroup").Field("targets", &TargetGroup::targets);
}

}  // namespace engine
