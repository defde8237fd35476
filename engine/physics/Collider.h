#pragma once

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

/// A shape that ray casts can hit, on its object's layer. Enabled colliders on active
/// objects take part; the shape follows the object's world transform.
class Collider : public Component {
public:
    bool isTrigger = false;

    /// Distance along `ray` (in world units) to where it enters the shape, and the
    /// surface normal there; false when it misses or starts inside.
    virtual bool Cast(const Ray& ray, float& distance, Vec3& normal) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// A box in the object's space, turned and scaled with it.
class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size = Vec3::One();
    bool Cast(const Ray& ray, float& distance, Vec3& normal) const override;
};

/// A ball in the object's space; its radius grows with the largest scale axis.
class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
    bool Cast(const Ray& ray, float& distance, Vec3& normal) const override;
};

/// A mesh, hit as the box of its bounds: its own `mesh`, else the mesh of a MeshRenderer
/// on the object. No mesh: never hit.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const Mesh> mesh;
    bool Cast(const Ray& ray, float& distance, Vec3& normal) const override;
};

/// Registers the collider kinds for scene and template files.
void RegisterPhysicsComponents();

}  // namespace engine
