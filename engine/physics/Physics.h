#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/Geometry.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class SceneObject;

/// One hit of a ray cast.
struct RaycastHit {
    Ref<Collider> collider;  // null once the collider is gone
    Vec3 point;
    Vec3 normal;
    float distance = 0;

    /// The object of the collider; null once it is gone.
    SceneObject* object() const;
};

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// Ray casts against the enabled colliders of active objects whose layer bit is set in
/// `layerMask`. Triggers count unless `hitTriggers` is false.
class Physics {
public:
    /// The nearest hit within `maxDistance`.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// Fills `hits` with up to its size of the hits within `maxDistance`, nearest first,
    /// and returns how many; when more colliders are hit, the nearest ones are kept.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits,
                               float maxDistance = std::numeric_limits<float>::infinity(),
                               uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// The number of colliders taking part (tests).
    static int ColliderCount();

    // Kept by Collider::OnEnable / OnDisable.
    static void Add(Collider* collider);
    static void Remove(Collider* collider);
    static void Reset();
};

}  // namespace engine
