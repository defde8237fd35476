/*
 * Adds colliders to Physics while they are enabled and tests world-space rays against their
 * shapes. Boxes and meshes share CastLocalBox, which works in the object's space and converts the
 * hit back, while spheres are solved directly in world space. Each Cast returns true with a
 * distance along the ray and a world-space normal, and expects a unit ray direction.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"

namespace engine {
namespace {

// The ray in the object's space, with a direction that is not renormalised, so the
// parameter of a hit there is the world distance.
struct LocalRay {
    Vec3 origin;
    Vec3 direction;
};

LocalRay ToLocal(const SceneObject& o, const Ray& ray) {
    const Vec3 a = o.InverseTransformPoint(ray.origin);
    // Transforming two points and subtracting cancels the translation but keeps the scale: on an
    // object scaled by 2, a unit direction gets length 0.5.
    const Vec3 b = o.InverseTransformPoint(ray.origin + ray.direction);
    return {a, b - a};
}

bool CastLocalBox(const SceneObject& o, const Bounds& box, const Ray& ray, float& distance,
                  Vec3& normal) {
    const LocalRay local = ToLocal(o, ray);
    const float len = local.direction.Length();
    if (len < 1e-12f) return false;
    // Bounds::IntersectRay wants a unit direction; scale its distance back.
    Ray unit;
    unit.origin = local.origin;
    unit.direction = local.direction / len;
    float t = 0;
    Vec3 n;
    if (!box.IntersectRay(unit, t, &n)) return false;
    // With len 0.5, a hit at local distance 1 is 2 units away in the world.
    distance = t / len;
    // A face normal goes to world space through the inverse transpose: rotate n / scale.
    const Vec3 s = o.lossyScale();
    // An axis with zero scale contributes 0 instead of dividing by zero.
    const Vec3 scaled{s.x != 0 ? n.x / s.x : 0, s.y != 0 ? n.y / s.y : 0, s.z != 0 ? n.z / s.z : 0};
    normal = (o.rotation() * scaled).Normalized();
    return true;
}

}  // namespace

void Collider::OnEnable() {
    Physics::Add(this);
}

void Collider::OnDisable() {
    Physics::Remove(this);
}

bool BoxCollider::Cast(const Ray& ray, float& distance, Vec3& normal) const {
    return CastLocalBox(sceneObject(), {center, size}, ray, distance, normal);
}

bool SphereCollider::Cast(const Ray& ray, float& distance, Vec3& normal) const {
    const SceneObject& o = sceneObject();
    const Vec3 s = o.lossyScale();
    // The largest axis decides, so the shape stays a sphere: radius 0.5 under scale (1, -3, 2)
    // becomes 1.5.
    const float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vec3 c = o.TransformPoint(center);
    const Vec3 m = ray.origin - c;
    const float b = Vec3::Dot(m, ray.direction);
    const float q = Vec3::Dot(m, m) - r * r;
    if (q <= 0) return false;  // starts inside
    if (b > 0) return false;   // pointing away
    // Discriminant of t*t + 2*b*t + q = 0, which relies on the unit direction. From 5 units away,
    // aimed at the centre of a sphere of radius 1, b is -5, q is 24 and disc is 1, so the near
    // root is 4.
    const float disc = b * b - q;
    if (disc < 0) return false;
    distance = -b - std::sqrt(disc);
    normal = (ray.GetPoint(distance) - c).Normalized();
    return true;
}

bool MeshCollider::Cast(const Ray& ray, float& distance, Vec3& normal) const {
    const Mesh* m = mesh.get();
    // A mesh set on the collider takes precedence over the renderer's; with neither there is no
    // hit. Only the bounding box is tested, not the triangles.
    if (!m) {
        if (const auto* r = GetComponent<MeshRenderer>()) m = r->mesh.get();
    }
    if (!m) return false;
    return CastLocalBox(sceneObject(),
                        {(m->boundsMin + m->boundsMax) * 0.5f, m->boundsMax - m->boundsMin}, ray,
                        distance, normal);
}

// isTrigger belongs to Collider, so the casts turn its member pointer into one of the class being
// registered.
void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("isTrigger", static_cast<bool BoxCollider::*>(&Collider::isTrigger));
    ComponentRegistry::Register<SphereCollider>("SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .Field("isTrigger", static_cast<bool SphereCollider::*>(&Collider::isTrigger));
    ComponentRegistry::Register<MeshCollider>("MeshCollider")
        .Field("mesh", &MeshCollider::mesh)
        .Field("isTrigger", static_cast<bool MeshCollider::*>(&Collider::isTrigger));
}

}  // namespace engine
