/*
 * Ray tests against an axis-aligned box and the plane y = 0. Both functions write their
 * out-parameters only on a hit, so the caller's values survive a miss.
 */
#include "engine/core/Geometry.h"

#include <cmath>
#include <limits>

namespace engine {

// Narrows the interval [tEnter, tExit] by one pair of faces per axis. For a box spanning 0 to 2 on
// each axis, a ray from (-3, 1, 1) along +x gives 3 to 5: distance 3, normal (-1, 0, 0).
bool Bounds::IntersectRay(const Ray& ray, float& distance, Vec3* normal) const {
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vec3 loV = min();
    const Vec3 hiV = max();
    const float lo[3] = {loV.x, loV.y, loV.z};
    const float hi[3] = {hiV.x, hiV.y, hiV.z};
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int a = 0; a < 3; ++a) {
        // Parallel to these faces there is no crossing to divide by: the origin lies between them
        // or the ray misses.
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float t0 = (lo[a] - o[a]) / d[a];
        float t1 = (hi[a] - o[a]) / d[a];
        float sign = -1;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = a;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0) return false;
    distance = tEnter;
    if (normal) {
        Vec3 n;
        (enterAxis == 0 ? n.x : enterAxis == 1 ? n.y : n.z) = enterSign;
        *normal = n;
    }
    return true;
}

bool RayToGround(const Ray& ray, Vec3& point) {
    if (std::fabs(ray.direction.y) < 1e-9f) return false;
    const float t = -ray.origin.y / ray.direction.y;
    if (t < 0) return false;
    point = ray.GetPoint(t);
    // Removes the rounding error left by GetPoint.
    point.y = 0;
    return true;
}

}  // namespace engine
