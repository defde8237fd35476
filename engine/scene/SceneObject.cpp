/*
 * Implements a scene tree node whose ownership moves as a unique_ptr between its parent's child
 * list and its scene's root list. Placement is stored locally: a setter marks the cached world
 * matrix dirty down the subtree, and the next read rebuilds it from the parent chain. World-space
 * setters convert through the parent and end in the local ones. Creation, activation and changes
 * of tree order are reported to ObjectLifecycle once the node's links or flags are updated.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
SceneObject::ChangeHook g_changeHook = nullptr;
}  // namespace

// One hook serves all objects; setting another replaces it, and null turns notification off.
void SceneObject::SetChangeHook(ChangeHook hook) {
    g_changeHook = hook;
}

// Interned on first call, so a SceneObject built during static initialisation still gets a ready
// tag.
SharedName SceneObject::UntaggedTag() {
    static const SharedName untagged = SharedName::Intern("Untagged");
    return untagged;
}

SceneObject::~SceneObject() {
    // Children first, then components: a component's destructor may still read its object.
    m_children.clear();
    // Cleared by hand because members die in reverse order of declaration, which would take the
    // components before the children.
    m_components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    return Create(SharedName(std::move(name)), parent);
}

// The list it joins owns the object; the returned pointer does not. Inserted runs last, when
// parent and scene are already set.
SceneObject* SceneObject::Create(SharedName name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent) {
        raw->AdoptInto(parent, parent->m_scene, std::move(object), -1);
    } else {
        Scene& scene = SceneManager::ActiveScene();
        raw->AdoptInto(nullptr, &scene, std::move(object), -1);
    }
    ObjectLifecycle::Inserted(*raw);
    return raw;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer out of range 0-31: " + std::to_string(layer));
        return;
    }
    if (m_layer == layer) return;
    m_layer = static_cast<uint8_t>(layer);
    if (m_watchers && g_changeHook) g_changeHook(*this);
}

std::string SceneObject::ToString() const {
    return name() + " (SceneObject)";
}

// Walks up to the root on each call, so the cost grows with depth.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

// Descendants keep their own flags: a child switched off itself stays off when this object is
// switched on again.
void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    ObjectLifecycle::SyncTree(*this);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

// Takes one name per round: "a/b" gives part "a" and leaves "b", then "b" and leaves nothing. The
// first child with a matching name is followed without backtracking, so a later sibling of the
// same name is not tried.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->m_children) {
            if (child->name() == part) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // Each round moves to a child or to null, so `at` is still this object only when the path was
    // empty.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

std::string SceneObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + name() : name();
}

namespace {
// Scale along the axes of `rotation` of a matrix's linear part: exact without shear.
Vec3 ScaleAlong(const Quat& rotation, const Mat4& m) {
    // Each column is a rotated axis times its scale, so the dot product keeps the sign: without
    // rotation, a first column of (-2, 0, 0) gives -2, where its length would give 2.
    return {Vec3::Dot(rotation * Vec3::Right(), m.Column3(0)),
            Vec3::Dot(rotation * Vec3::Up(), m.Column3(1)),
            Vec3::Dot(rotation * Vec3::Forward(), m.Column3(2))};
}

template <class List>
int IndexIn(const List& list, const SceneObject* object) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return static_cast<int>(i);
    return -1;
}
}  // namespace

int SceneObject::GetSiblingIndex() const {
    if (m_parent) return IndexIn(m_parent->m_children, this);
    return m_scene ? IndexIn(m_scene->m_roots, this) : 0;
}

// The index is the final position. In [A, B, C, D], moving B to 2 erases it, leaving [A, C, D],
// then inserts at 2: [A, C, B, D]. After the erase, `last` equals the list's size, so the clamped
// maximum appends.
void SceneObject::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    const int from = IndexIn(list, this);
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    const int to = std::clamp(index, 0, last);
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
    ObjectLifecycle::TreeChanged();
}

void SceneObject::SetAsLastSibling() {
    // Any index past the end would do, as SetSiblingIndex clamps it.
    SetSiblingIndex(1 << 30);
}

// The object must be in its list. The caller receives ownership and has to pass it on, or the
// whole subtree is destroyed. The scene pointer is left for AdoptInto to set.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    const int at = IndexIn(list, this);
    std::unique_ptr<SceneObject> self = std::move(list[static_cast<size_t>(at)]);
    list.erase(list.begin() + at);
    m_parent = nullptr;
    return self;
}

// `self` must own this very object. With a null parent the scene is required; an index of -1 or
// past the end appends.
void SceneObject::AdoptInto(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self,
                            int index) {
    auto& list = parent ? parent->m_children : scene->m_roots;
    m_parent = parent;
    const auto at =
        index < 0 || index > static_cast<int>(list.size()) ? list.end() : list.begin() + index;
    list.insert(at, std::move(self));
    MarkWorldDirty();
    SetSceneRecursive(scene);
}

// Each object stores its scene, so a move has to rewrite the whole subtree.
void SceneObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children)
        child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (ObjectLifecycle::IsBeingFreed(*this) ||
        (parent && ObjectLifecycle::IsBeingFreed(*parent))) {
        Log::Error("cannot move " + name() + " while it is being destroyed");
        return;
    }
    // Starting at the new parent itself also rejects parenting an object to itself; a cycle would
    // make the upward walks endless.
    for (const SceneObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("cannot parent " + name() + " under its own descendant");
            return;
        }
    }
    // Copied before detaching, since the cache behind the returned reference is rebuilt under the
    // new parent.
    const Mat4 world = localToWorldMatrix();
    const Quat worldRot = rotation();
    Scene* scene = parent ? parent->m_scene : m_scene;
    auto self = Detach();
    AdoptInto(parent, scene, std::move(self), -1);
    ObjectLifecycle::TreeChanged();
    if (worldPositionStays) {
        // The local matrix that gives the same world matrix, split back into its parts.
        const Mat4 local = parent ? parent->worldToLocalMatrix() * world : world;
        // For example, an object at world x = 12 put under an unrotated, unscaled parent at x = 10
        // gets local x = 2.
        m_localPosition = local.Translation();
        m_localRotation =
            parent ? (parent->rotation().Inverse() * worldRot).Normalized() : worldRot;
        m_localScale = ScaleAlong(m_localRotation, local);
        // Does nothing if the object is still dirty from AdoptInto; it matters when something,
        // such as the change hook, read the world matrix in between.
        MarkWorldDirty();
    }
    // The new ancestors may change whether the subtree is active, so this comes after the
    // placement is final.
    ObjectLifecycle::SyncTree(*this);
}

void SceneObject::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    MarkWorldDirty();
}

void SceneObject::SetLocalRotation(Quat q) {
    // Drift from chained products would skew the matrix; exact inputs are kept as given.
    const float len2 = Quat::Dot(q, q);
    // The tolerance is on the squared length: a length of 1.001 gives 1.002001 and is normalized.
    m_localRotation = std::fabs(len2 - 1.0f) > 1e-5f ? q.Normalized() : q;
    MarkWorldDirty();
}

void SceneObject::SetLocalScale(Vec3 s) {
    m_localScale = s;
    MarkWorldDirty();
}

// Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
void SceneObject::SetPosition(Vec3 world) {
    SetLocalPosition(m_parent ? m_parent->worldToLocalMatrix().MultiplyPoint3x4(world) : world);
}

void SceneObject::SetRotation(Quat world) {
    SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * world : world);
}

Quat SceneObject::rotation() const {
    // Not cached: few objects are asked (cameras, lights, what turns), and a map holds many.
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

Vec3 SceneObject::lossyScale() const {
    UpdateWorld();
    return ScaleAlong(rotation(), m_localToWorld);
}

// The reference points into this object's cache, so its contents change with later updates; copy
// it to keep a value.
const Mat4& SceneObject::worldToLocalMatrix() const {
    UpdateWorld();
    if (m_inverseDirty || !m_worldToLocal) {
        // Made on first use: most objects never need it, and a map holds many.
        if (!m_worldToLocal) m_worldToLocal = std::make_unique<Mat4>();
        *m_worldToLocal = m_localToWorld.InverseAffine();
        m_inverseDirty = false;
    }
    return *m_worldToLocal;
}

// The hook fires only on the step from clean to dirty, so several moves between two reads give one
// call. Callers store the new placement first, so the hook can already read it.
void SceneObject::MarkWorldDirty() {
    if (m_worldDirty) return;
    m_worldDirty = true;
    m_inverseDirty = true;
    if (m_watchers && g_changeHook) g_changeHook(*this);
    for (auto& child : m_children)
        child->MarkWorldDirty();
}

// Climbs until it meets a clean ancestor and cleans those on the way. No object is left clean
// under a dirty parent, which is what lets MarkWorldDirty stop early.
void SceneObject::RecomputeWorld() const {
    const Mat4 local = Mat4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent) {
        m_parent->UpdateWorld();
        m_localToWorld = Mat4::AffineProduct(m_parent->m_localToWorld, local);
    } else {
        m_localToWorld = local;
    }
    m_worldDirty = false;
    m_inverseDirty = true;
}

// A Self delta is rotated but not scaled: a length of 1 moves 1 world unit even on an object
// scaled by 2.
void SceneObject::Translate(Vec3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

namespace {
// Own axes turn after the current rotation, world axes before it.
void Turn(SceneObject& o, const Quat& turn, Space relativeTo) {
    if (relativeTo == Space::Self)
        o.SetLocalRotation(o.localRotation() * turn);
    else
        o.SetRotation(turn * o.rotation());
}
}  // namespace

void SceneObject::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    Turn(*this, Quat::Euler(eulerDegrees), relativeTo);
}

void SceneObject::Rotate(Vec3 axis, float degrees, Space relativeTo) {
    Turn(*this, Quat::AngleAxis(degrees, axis), relativeTo);
}

// Turns the offset from the point, then the object itself: at (1, 0, 0), 180 degrees about Y
// through the origin leads to (-1, 0, 0).
void SceneObject::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = Quat::AngleAxis(degrees, axis);
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void SceneObject::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 toTarget = target - position();
    if (toTarget == Vec3::Zero()) return;  // no direction to face
    SetRotation(Quat::LookRotation(toTarget, worldUp));
}

// Owner and list entry are set before OnAttached, so the lifecycle sees a component already in
// place. The raw pointer stays valid when the vector grows, as only the unique_ptrs move.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_object = this;
    m_components.push_back(std::move(component));
    ObjectLifecycle::OnAttached(*raw);
    return raw;
}

}  // namespace engine
