/*
 * Frees a navigation mesh and its query, the query first because it refers to the mesh.
 */
#include "engine/nav/NavMeshData.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace engine {

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

}  // namespace engine
