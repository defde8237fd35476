/*
 * Keeps a surface registered with NavWorld from Awake to OnDestroy and, when the mesh is built,
 * adds its triangles to the input shared by all surfaces.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void NavMeshSurface::Awake() {
    NavWorld::AddSurface(this);
}

void NavMeshSurface::OnDestroy() {
    NavWorld::RemoveSurface(this);
}

bool NavMeshSurface::AppendGeometry(NavBuildInput& input) const {
    std::shared_ptr<const Mesh> source;
    if (!mesh.empty()) {
        source = Meshes::Load(mesh);
    } else if (const auto* r = GetComponent<MeshRenderer>()) {
        source = r->mesh;
    }
    // Fails before input is touched, so the other surfaces can still be built.
    if (!source || source->triangleCount() == 0) {
        Log::Error("NavMeshSurface on " + sceneObject().ToString() + " has no mesh to walk on");
        return false;
    }
    // Mesh indices count from 0 and must be shifted past the vertices already gathered: after a
    // surface with 100 vertices, index 2 becomes 102.
    const int base = static_cast<int>(input.vertices.size() / 3);
    const Mat4& m = sceneObject().localToWorldMatrix();
    for (const Vertex& v : source->vertices) {
        const Vec3 w = m.MultiplyPoint3x4(v.position);
        input.vertices.insert(input.vertices.end(), {w.x, w.y, w.z});
    }
    // A mirrored placement turns the winding; Recast reads upward faces by it.
    const bool mirrored = m.Determinant() < 0;
    // The i + 2 bound drops an incomplete triangle at the end of the indices.
    for (size_t i = 0; i + 2 < source->indices.size(); i += 3) {
        const int a = base + static_cast<int>(source->indices[i]);
        const int b = base + static_cast<int>(source->indices[i + 1]);
        const int c = base + static_cast<int>(source->indices[i + 2]);
        input.triangles.insert(input.triangles.end(), {a, mirrored ? c : b, mirrored ? b : c});
    }
    return true;
}

}  // namespace engine
