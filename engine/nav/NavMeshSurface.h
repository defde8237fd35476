#pragma once

#include <string>

#include "engine/nav/NavBuildInput.h"
#include "engine/scene/Component.h"

namespace engine {

/// Adds its object's mesh, in world space, to the navigation mesh of the loaded scenes.
/// `mesh` names a mesh file; empty takes the object's `MeshRenderer` mesh. The agent size and
/// the cell size of the first surface rule the whole build.
class NavMeshSurface : public Component, public NavBuildSettings {
public:
    std::string mesh;

    /// Appends this surface's world-space triangles; false (with an error line naming the
    /// object) when it has no mesh.
    bool AppendGeometry(NavBuildInput& input) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
