#include "engine/scene/ObjectLifecycle.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

int g_buildDepth = 0;
std::vector<Handle> g_pendingSync;     // components attached while building
std::vector<Handle> g_pendingDestroy;  // Destroy() calls of this frame
std::vector<Handle> g_freeing;         // objects inside DestroyNow, to refuse re-entry

template <class T>
T* Live(Handle h) {
    return dynamic_cast<T*>(Object::FromHandle(h));
}

bool Contains(const std::vector<Handle>& list, Handle h) {
    for (Handle x : list)
        if (x == h) return true;
    return false;
}

// Components of loaded scenes on active objects, in tree order.
std::vector<Handle> ActiveComponents() {
    std::vector<Handle> out;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (size_t i = 0; i < scene->roots().size(); ++i) {
            scene->roots()[i]->Walk(
                [&](SceneObject& o) {
                    for (const auto& c : o.components())
                        if (c->enabled()) out.push_back(c->handle());
                },
                false);
        }
    }
    return out;
}

std::vector<Handle> TreeComponents(SceneObject& root) {
    std::vector<Handle> out;
    root.Walk([&](SceneObject& o) {
        for (const auto& c : o.components())
            out.push_back(c->handle());
    });
    return out;
}

}  // namespace

void ObjectLifecycle::Sync(Component& c) {
    if (g_buildDepth > 0) {
        g_pendingSync.push_back(c.handle());
        return;
    }
    if (c.IsDestroying() && !c.m_onEnableCalled) return;
    const Handle self = c.handle();
    const bool active = c.m_object->activeInHierarchy();
    if (active && !c.m_awoken) {
        c.m_awoken = true;
        c.Awake();
        if (!Object::FromHandle(self)) return;
    }
    const bool want = active && c.m_enabled && c.m_awoken && !c.IsDestroying();
    if (want && !c.m_onEnableCalled) {
        c.m_onEnableCalled = true;
        c.OnEnable();
    } else if (!want && c.m_onEnableCalled) {
        c.m_onEnableCalled = false;
        if (!active) RoutineScheduler::StopAll(self);
        c.OnDisable();
    }
}

void ObjectLifecycle::SyncTree(SceneObject& root) {
    for (Handle h : TreeComponents(root))
        if (auto* c = Live<Component>(h)) Sync(*c);
}

void ObjectLifecycle::OnAttached(Component& component) {
    Sync(component);
}

void ObjectLifecycle::BeginBuild() {
    ++g_buildDepth;
}

void ObjectLifecycle::EndBuild() {
    if (--g_buildDepth > 0) return;
    auto pending = std::move(g_pendingSync);
    g_pendingSync.clear();
    for (Handle h : pending)
        if (auto* c = Live<Component>(h)) Sync(*c);
}

void ObjectLifecycle::DestroyLater(Object* object) {
    if (!object || object->m_destroying) return;
    object->m_destroying = true;
    g_pendingDestroy.push_back(object->handle());
}

void ObjectLifecycle::DestroyNow(Object* object) {
    if (!object || Contains(g_freeing, object->handle())) return;
    const Handle self = object->handle();
    g_freeing.push_back(self);
    object->m_destroying = true;

    if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->m_onEnableCalled) {
            component->m_onEnableCalled = false;
            component->OnDisable();
        }
        if (component->m_awoken && Object::FromHandle(self)) component->OnDestroy();
        RoutineScheduler::StopAll(self);
        if (auto* live = Live<Component>(self)) {
            auto& list = live->m_object->m_components;
            std::erase_if(list, [live](const auto& c) { return c.get() == live; });
        }
    } else if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        sceneObject->Walk([](SceneObject& o) { o.m_destroying = true; });
        const auto components = TreeComponents(*sceneObject);
        for (Handle h : components) {
            auto* c = Live<Component>(h);
            if (c && c->m_onEnableCalled) {
                c->m_onEnableCalled = false;
                c->OnDisable();
            }
        }
        for (Handle h : components) {
            auto* c = Live<Component>(h);
            if (c && c->m_awoken) c->OnDestroy();
            RoutineScheduler::StopAll(h);
        }
        if (auto* live = Live<SceneObject>(self)) live->Detach().reset();
    }
    std::erase(g_freeing, self);
}

void ObjectLifecycle::ProcessDestroys() {
    // OnDestroy may destroy more; those go in the same pass.
    for (int round = 0; round < 64 && !g_pendingDestroy.empty(); ++round) {
        auto pending = std::move(g_pendingDestroy);
        g_pendingDestroy.clear();
        for (Handle h : pending)
            DestroyNow(Object::FromHandle(h));
    }
}

void ObjectLifecycle::RunStart() {
    for (Handle h : ActiveComponents()) {
        auto* c = Live<Component>(h);
        if (c && !c->m_started && c->isActiveAndEnabled()) {
            c->m_started = true;
            c->Start();
        }
    }
}

void ObjectLifecycle::RunUpdate() {
    for (Handle h : ActiveComponents()) {
        auto* c = Live<Component>(h);
        if (c && c->m_started && c->isActiveAndEnabled()) c->Update();
    }
}

void ObjectLifecycle::RunLateUpdate() {
    for (Handle h : ActiveComponents()) {
        auto* c = Live<Component>(h);
        if (c && c->m_started && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void ObjectLifecycle::Reset() {
    g_buildDepth = 0;
    g_pendingSync.clear();
    g_pendingDestroy.clear();
    g_freeing.clear();
}

}  // namespace engine
