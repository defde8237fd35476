#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Math.h"

namespace engine {

class MeshRenderer;
class SceneObject;

/// The six planes of a view volume, from a view-projection (normals point inwards).
struct Frustum {
    explicit Frustum(const Mat4& viewProjection);
    bool Sees(Vec3 center, float radius) const;
    /// False only when the box lies wholly outside one plane.
    bool SeesBox(Vec3 min, Vec3 max) const;
    float planes[6][4];
};

/// Where the enabled mesh renderers are: a loose grid over the ground plane (x, z), so that
/// a camera visits what lies in its view and not the whole scene. A renderer is binned by
/// the centre of its bounding sphere; renderers larger than a grid cell sit in a list that
/// every query tests. Entries follow their objects: a move, a re-parenting or a layer change
/// of the object (or an ancestor), a new mesh, and enabling or disabling are seen as they
/// happen and applied at the next query.
class RenderIndex {
public:
    struct Entry {
        MeshRenderer* renderer = nullptr;  // null: a free slot
        Vec3 center;                       // of the bounding sphere, world space
        float radius = 0;
        int cell = -1;  // grid cell, or kLarge, or -1 while not binned
        // Packed: a map holds one entry for each of its renderers.
        uint32_t slot : 26 = 0;  // position in that cell's list
        uint32_t layer : 5 = 0;
        uint32_t queued : 1 = 0;
    };
    static constexpr int kLarge = -2;
    static constexpr float kCellSize = 32;

    static void Add(MeshRenderer& r);
    static void Remove(MeshRenderer& r);
    /// The renderer's bounds may have changed (its mesh did).
    static void Changed(MeshRenderer& r);

    /// Every entry whose sphere may pass `frustum.Sees`, in no fixed order; the caller
    /// tests each sphere itself.
    static void Query(const Frustum& frustum, std::vector<const Entry*>& out);
    /// The position of the entry's renderer among the enabled renderers: draw order ties
    /// are broken by it, as they were when every renderer was walked.
    static int Order(const Entry& e);

    static size_t size();
    static void Clear();
};

}  // namespace engine
