// Template members of SceneObject.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (requires { T::kExecutionOrder; })
        static_cast<Component*>(component.get())->m_executionOrder = T::kExecutionOrder;
    static_cast<Component*>(component.get())->template MarkUnusedPhases<T>();
    return static_cast<T*>(Attach(std::move(component)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F>
void SceneObject::Walk(F&& visit, bool includeInactive) {
    if (!includeInactive && !m_activeSelf) return;
    visit(*this);
    // By index: a visitor may add children.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->Walk(visit, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : m_children) {
        if (!includeInactive && !child->m_activeSelf) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->Walk(
        [&](SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
