#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components: a component's destructor may still read its object.
    m_children.clear();
    m_components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent) {
        raw->AdoptInto(parent, parent->m_scene, std::move(object), -1);
    } else {
        Scene& scene = SceneManager::ActiveScene();
        raw->AdoptInto(nullptr, &scene, std::move(object), -1);
    }
    return raw;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer out of range 0-31: " + std::to_string(layer));
        return;
    }
    m_layer = layer;
}

std::string SceneObject::ToString() const {
    return name() + " (SceneObject)";
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    ObjectLifecycle::SyncTree(*this);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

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
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

std::string SceneObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + name() : name();
}

namespace {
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
    SetSiblingIndex(1 << 30);
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    const int at = IndexIn(list, this);
    std::unique_ptr<SceneObject> self = std::move(list[static_cast<size_t>(at)]);
    list.erase(list.begin() + at);
    m_parent = nullptr;
    ObjectLifecycle::TreeChanged();
    return self;
}

void SceneObject::AdoptInto(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self,
                            int index) {
    auto& list = parent ? parent->m_children : scene->m_roots;
    m_parent = parent;
    const auto at =
        index < 0 || index > static_cast<int>(list.size()) ? list.end() : list.begin() + index;
    list.insert(at, std::move(self));
    SetSceneRecursive(scene);
    ObjectLifecycle::TreeChanged();
}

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
    for (const SceneObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("cannot parent " + name() + " under its own descendant");
            return;
        }
    }
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    Scene* scene = parent ? parent->m_scene : m_scene;
    auto self = Detach();
    AdoptInto(parent, scene, std::move(self), -1);
    if (worldPositionStays) {
        SetRotation(worldRot);
        SetPosition(worldPos);
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0 : a / b; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
    }
    ObjectLifecycle::SyncTree(*this);
}

Vec3 SceneObject::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void SceneObject::SetPosition(Vec3 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

Quat SceneObject::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void SceneObject::SetRotation(Quat world) {
    m_localRotation = m_parent ? m_parent->rotation().Inverse() * world : world;
}

Vec3 SceneObject::lossyScale() const {
    return m_parent ? Vec3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    return position() + rotation() * Vec3::Scale(lossyScale(), local);
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    const Vec3 unrotated = rotation().Inverse() * (world - position());
    const Vec3 s = lossyScale();
    auto safeDiv = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_object = this;
    m_components.push_back(std::move(component));
    ObjectLifecycle::OnAttached(*raw);
    return raw;
}

}  // namespace engine
