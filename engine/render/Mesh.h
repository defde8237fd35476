#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

namespace engine {

/// Triangles in the mesh's own space: vertex positions, optional UVs (one per vertex) and
/// three vertex indices per triangle.
struct Mesh {
    std::string path;  // resource path; empty for a mesh built in code
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    Bounds bounds;  // of the vertices; kept by RecalculateBounds

    void RecalculateBounds();
    /// Empty when well formed, else what is wrong (indices out of range, UV count).
    std::string Validate() const;
};

/// Meshes by resource path, cached. Built in: "builtin/Cube" (unit cube about the origin),
/// "builtin/Quad" (unit square in the x-y plane facing -z) and "builtin/Hexagon" (a flat
/// pointy-top hexagon of circumradius 1 in the x-z plane). Other paths are JSON files
/// {"vertices": [[x,y,z], ...], "triangles": [i, ...], "uv": [[u,v], ...]}.
class Meshes {
public:
    /// Null (with an error line) when the path names no mesh or the file is malformed.
    static std::shared_ptr<const Mesh> Load(std::string_view path);
    static void Clear();
};

}  // namespace engine
