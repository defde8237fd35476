#pragma once

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

/// A built navigation mesh and a query object over it.
struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polygons = 0;
};

}  // namespace engine
