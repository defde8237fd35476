#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

/// A half-line: `direction` is a unit vector, so GetPoint(t) lies t world units away.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned box given by its centre and full size.
struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool Contains(Vec3 p) const {
        const Vec3 lo = min();
        const Vec3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    /// Grows the box to hold `p`.
    void Encapsulate(Vec3 p) {
        const Vec3 lo{std::min(min().x, p.x), std::min(min().y, p.y), std::min(min().z, p.z)};
        const Vec3 hi{std::max(max().x, p.x), std::max(max().y, p.y), std::max(max().z, p.z)};
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
    /// Distance along the ray to where it enters the box; false when it misses, when the
    /// box lies behind, or when the ray starts inside (a cast never hits what it starts in).
    bool IntersectRay(const Ray& ray, float& distance, Vec3* normal = nullptr) const;
    bool operator==(const Bounds&) const = default;
};

/// Where a ray meets the ground plane y = 0; false when it runs parallel to it or away.
bool RayToGround(const Ray& ray, Vec3& point);

}  // namespace engine
