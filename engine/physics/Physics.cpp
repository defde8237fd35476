/*
 * Answers ray casts by testing the registered colliders one by one, with no spatial structure, so
 * a cast costs time in proportion to their number. Collect filters by trigger, layer and distance,
 * and RaycastNonAlloc sorts what is left and converts the nearest into hits. Raycast is the same
 * path with room for one.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// After the scenes: their colliders leave the list as they are disabled.
struct Colliders {
    // Pointers are not owned: a collider has to be removed before it is destroyed.
    std::vector<Collider*> all;
};

std::vector<Collider*>& All() {
    return EngineContext::Part<Colliders>(ResetStage::Frame, PartLife::UntilReset).all;
}

struct Candidate {
    Collider* collider;
    float distance;
    Vec3 normal;
};

// Every hit within reach, unsorted.
void Collect(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers,
             std::vector<Candidate>& out) {
    for (Collider* c : All()) {
        if (!hitTriggers && c->isTrigger) continue;
        // Masking with 31 keeps the shift within 32 bits, so layer 33 tests the same bit as layer
        // 1.
        if (!((layerMask >> (c->sceneObject().layer() & 31)) & 1u)) continue;
        float distance = 0;
        Vec3 normal;
        if (c->Cast(ray, distance, normal) && distance <= maxDistance)
            out.push_back({c, distance, normal});
    }
}

RaycastHit ToHit(const Ray& ray, const Candidate& c) {
    return {Ref<Collider>(c.collider), ray.GetPoint(c.distance), c.normal, c.distance};
}

}  // namespace

SceneObject* RaycastHit::object() const {
    Collider* c = collider.Get();
    return c ? &c->sceneObject() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    RaycastHit one[1];
    // On a miss the caller's hit is left unchanged.
    if (RaycastNonAlloc(ray, one, maxDistance, layerMask, hitTriggers) == 0) return false;
    hit = one[0];
    return true;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                             uint32_t layerMask, bool hitTriggers) {
    if (hits.empty()) return 0;
    // Kept per thread so repeated casts reuse its memory; cleared first, so pointers from an
    // earlier cast are not read.
    thread_local std::vector<Candidate> found;
    found.clear();
    Collect(ray, maxDistance, layerMask, hitTriggers, found);
    const size_t n = std::min(found.size(), hits.size());
    // Ties keep the order colliders were enabled in, so casts repeat exactly.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance < b.distance;
    });
    // The whole list is sorted before the cut: five candidates and three slots give the three
    // nearest. Slots past the returned count stay untouched.
    for (size_t i = 0; i < n; ++i)
        hits[i] = ToHit(ray, found[i]);
    return static_cast<int>(n);
}

int Physics::ColliderCount() {
    return static_cast<int>(All().size());
}

void Physics::Add(Collider* collider) {
    // A collider listed twice would be reported twice by one cast.
    if (std::find(All().begin(), All().end(), collider) == All().end()) All().push_back(collider);
}

void Physics::Remove(Collider* collider) {
    std::erase(All(), collider);
}

void Physics::Reset() {
    EngineContext::Drop<Colliders>();
}

}  // namespace engine
