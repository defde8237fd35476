/*
 * Describes both navigation components to the registry: each tuning field gets a name, a member
 * pointer and, apart from the mesh name, a range.
 */
#include "engine/nav/NavComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavComponents() {
    // The settings are inherited, so &NavMeshSurface::cellSize has the type of a pointer to a
    // member of NavBuildSettings, and Field must accept members of a base class.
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
    // The radius limit of 3 matches the clamp in ApplyParams and kMaxAgentRadius in NavWorld;
    // change them together.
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
}

}  // namespace engine
