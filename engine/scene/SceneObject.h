#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Math.h"
#include "engine/core/SharedName.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class Scene;

/// Marks read by code that must not outlive a play session: all three set = DontSave.
enum HideFlags : unsigned {
    kHideNone = 0,
    kDontSaveInEditor = 1u << 2,
    kDontSaveInBuild = 1u << 4,
    kDontUnloadUnusedAsset = 1u << 5,
    kDontSave = kDontSaveInEditor | kDontSaveInBuild | kDontUnloadUnusedAsset,
};

/// Which axes a move or turn is read along.
enum class Space { Self, World };

/// A node of a scene: name, tag, layer, active state, transform, ordered children and
/// components. Owned by its parent, or by its scene when it is a root.
class SceneObject final : public Object {
    // The small fields first: they fill the tail of the base. A map holds many objects.
    bool m_activeSelf = true;
    mutable bool m_worldDirty = true;
    mutable bool m_inverseDirty = true;
    uint8_t m_layer = 0;
    uint16_t m_watchers = 0;
    uint32_t m_labelTable = 0;  // of the lifecycle's tree-order labels; 0 before the first

public:
    /// Makes an object under `parent`, or as a root of the active scene when null.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    /// The same with a name shared with other objects (a template's, a name made once).
    static SceneObject* Create(SharedName name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    // --- identity -------------------------------------------------------------------
    const std::string& name() const { return m_name.str(); }
    void SetName(std::string name) { m_name = SharedName(std::move(name)); }
    void SetName(SharedName name) { m_name = std::move(name); }
    const SharedName& sharedName() const { return m_name; }
    unsigned hideFlags = kHideNone;
    SharedName tag = UntaggedTag();
    int layer() const { return m_layer; }
    void SetLayer(int layer);
    Scene* scene() const { return m_scene; }
    /// "name (SceneObject)", the text log lines show for an object.
    std::string ToString() const;

    // --- active state ---------------------------------------------------------------
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // --- hierarchy ------------------------------------------------------------------
    SceneObject* parent() const { return m_parent; }
    /// Re-parents; null makes it a root of its scene. With `worldPositionStays` the world
    /// placement is kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    SceneObject* GetChild(int index) const;
    /// Child path "a/b/c" below this object, inactive ones included; null when absent.
    SceneObject* Find(std::string_view path) const;
    /// The path from the scene root, "Root/Child/Leaf".
    std::string Path() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // --- transform ------------------------------------------------------------------
    // Local placement is kept; the world matrix is computed when read and cached until this
    // object's or an ancestor's placement or parent changes.
    Vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 position() const { return localToWorldMatrix().Translation(); }
    /// Moves to a world position (through the parent's inverse).
    void SetPosition(Vec3 world);
    /// Parent rotations times the local one; scale and shear are left out.
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// World scale along this object's own axes; approximate under a rotated child of a
    /// non-uniformly scaled parent (the world matrix then holds a shear).
    Vec3 lossyScale() const;
    const Mat4& localToWorldMatrix() const {
        UpdateWorld();
        return m_localToWorld;
    }
    const Mat4& worldToLocalMatrix() const;

    /// Unit axes of this object in world space.
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    /// Local point to world point (scale, rotation and position of the whole chain).
    Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
    Vec3 InverseTransformPoint(Vec3 world) const {
        return worldToLocalMatrix().MultiplyPoint3x4(world);
    }
    /// Rotation only: the length is kept.
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
    /// Rotation and scale, no position.
    Vec3 TransformVector(Vec3 local) const { return localToWorldMatrix().MultiplyVector(local); }
    Vec3 InverseTransformVector(Vec3 world) const {
        return worldToLocalMatrix().MultiplyVector(world);
    }

    /// Moves by `delta`, read along this object's axes (Self) or the world's.
    void Translate(Vec3 delta, Space relativeTo = Space::Self);
    /// Turns by Euler degrees (Z, then X, then Y) about its own axes or the world's.
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
    /// Turns about a world axis through a world point, moving and rotating.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Faces a world point: forward towards it, up leaning to `worldUp`.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
    void LookAt(const SceneObject& target, Vec3 worldUp = Vec3::Up()) {
        LookAt(target.position(), worldUp);
    }

    // --- components -----------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first from this object; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }

    // --- watchers -------------------------------------------------------------------
    /// Called when the world placement or the layer of a watched object changes, itself or
    /// through an ancestor (the renderer's index follows its renderers so).
    using ChangeHook = void (*)(SceneObject&);
    static void SetChangeHook(ChangeHook hook);
    void AddWatcher() { ++m_watchers; }
    void RemoveWatcher() { --m_watchers; }

    /// Visits this object and every descendant, depth first in sibling order.
    template <class F>
    void Walk(F&& visit, bool includeInactive = true);

private:
    friend class Scene;
    friend class SceneManager;
    friend class ObjectLifecycle;

    explicit SceneObject(SharedName name) : m_name(std::move(name)) {}
    static SharedName UntaggedTag();
    Component* Attach(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> Detach();
    void AdoptInto(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self, int index);
    void SetSceneRecursive(Scene* scene);

    SharedName m_name;
    Scene* m_scene = nullptr;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    uint64_t m_label = 0;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::One();
    // World placement cache. A dirty object has only dirty descendants, so marking stops at
    // the first object already dirty.
    void MarkWorldDirty();
    void UpdateWorld() const {
        if (m_worldDirty) RecomputeWorld();
    }
    void RecomputeWorld() const;
    mutable Mat4 m_localToWorld;
    mutable std::unique_ptr<Mat4> m_worldToLocal;
};

}  // namespace engine

#include "engine/scene/SceneObject.inl"
