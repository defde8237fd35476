#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Vertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Vec2 uv;
    Color color = Color::White();  // baked light and tint; multiplied with the material colour
};

/// Triangles over vertices. The renderer keeps a copy on the GPU and uploads it again
/// whenever `revision` changes (bump it through MarkChanged after an edit).
struct Mesh {
    Mesh();
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    uint64_t id;                    // unique per mesh for the process
    uint64_t revision = 0;
    Vec3 boundsMin;
    Vec3 boundsMax;
    /// How many mesh renderers hold it (kept by them).
    mutable std::atomic<int> rendererUses{0};

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void MarkChanged();
    /// Vertices [first, first + count) were edited in place (texture coordinates, colours):
    /// the renderer sends only the edited ranges again, unless MarkChanged came since.
    /// Bounds are not recomputed: in-place edits keep positions.
    void MarkVerticesChanged(uint32_t first, uint32_t count);
    /// The edited ranges ([first, end) vertex pairs, in edit order, touching ones joined),
    /// handed over once: what a backend uploads when `revision` is the one it holds.
    std::vector<std::pair<uint32_t, uint32_t>> TakeChangedVertices() const;
    /// The ranges waiting for the renderer (tests, benchmarks).
    const std::vector<std::pair<uint32_t, uint32_t>>& changedVertices() const { return m_changed; }
    /// The same for indices [first, first + count) written in place.
    void MarkIndicesChanged(uint32_t first, uint32_t count);
    std::vector<std::pair<uint32_t, uint32_t>> TakeChangedIndices() const;
    const std::vector<std::pair<uint32_t, uint32_t>>& changedIndices() const {
        return m_changedIndices;
    }
    /// Vertices or indices wait for the renderer.
    bool editsPending() const { return !m_changed.empty() || !m_changedIndices.empty(); }
    void RecalculateBounds();
    /// Counts the changes of bounds of meshes that renderers hold, so the renderer's index
    /// can tell.
    static uint64_t BoundsEpoch();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Builds from plain arrays, as code that makes meshes at run time has them;
    /// `uvs` may be empty.
    void SetArrays(const std::vector<Vec3>& positions, const std::vector<int>& triangles,
                   const std::vector<Vec2>& uvs = {});

private:
    // Written by the mesh's owner, taken by the one backend that draws it.
    mutable std::vector<std::pair<uint32_t, uint32_t>> m_changed;
    mutable std::vector<std::pair<uint32_t, uint32_t>> m_changedIndices;
};

/// Meshes by name: built-in shapes ("#Hex", "#Box", "#Cylinder", "#Cone", "#Quad") and JSON
/// mesh files of the package. Null (with an error line) when the name fits neither.
class Meshes {
public:
    static std::shared_ptr<const Mesh> Load(std::string_view path);
    /// Mesh from the text of a mesh file; `where` names it in error lines.
    static std::shared_ptr<Mesh> Parse(std::string_view text, const std::string& where);
    static void Clear();

    // Built-in shapes. Prism-like shapes stand on y = 0 and are one unit high.
    /// Pointy-top hexagonal prism, corner at +z, circumradius 1.
    static std::shared_ptr<Mesh> HexPrism(float radius = 1, float height = 1);
    static std::shared_ptr<Mesh> Box();                        // 1 x 1 x 1, x and z centred
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);  // radius 0.5
    static std::shared_ptr<Mesh> Cone(int segments = 24);      // radius 0.5
    static std::shared_ptr<Mesh> Quad();                       // 1 x 1 in the x-y plane, centred
};

}  // namespace engine
