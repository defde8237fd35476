#pragma once

#include "engine/scene/Object.h"

namespace engine {

class Component;
class SceneObject;

/// The component lifecycle and destruction, driven by the scene model and the frame loop.
/// Not for game code: use SceneObject, Component and Destroy().
class ObjectLifecycle {
public:
    /// Brings one component's Awake / OnEnable / OnDisable in line with its state.
    static void Sync(Component& component);
    /// Sync for every component of a subtree.
    static void SyncTree(SceneObject& root);
    static void OnAttached(Component& component);

    /// While building (a scene load or a template copy), lifecycle calls wait until the
    /// outermost build ends, so fields can be set before Awake.
    static void BeginBuild();
    static void EndBuild();

    static void DestroyLater(Object* object);
    static void DestroyNow(Object* object);
    static void ProcessDestroys();

    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    static void Reset();
};

/// Destroys at the end of the frame; nothing dies mid-iteration.
inline void Destroy(Object* object) {
    ObjectLifecycle::DestroyLater(object);
}
/// Destroys now: OnDisable and OnDestroy run before this returns.
inline void DestroyImmediate(Object* object) {
    ObjectLifecycle::DestroyNow(object);
}

}  // namespace engine
