#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

class Component;
class Scene;
class SceneObject;

/// The per-frame phases that keep a list of the components taking part in them.
enum class Phase { Start, Update, LateUpdate };

/// The component lifecycle and destruction, driven by the scene model and the frame loop.
/// Not for game code: use SceneObject, Component and Destroy().
class ObjectLifecycle {
public:
    /// Brings one component's Awake / OnEnable / OnDisable in line with its state.
    static void Sync(Component& component);
    /// Sync for every component of a subtree.
    static void SyncTree(SceneObject& root);
    static void OnAttached(Component& component);
    /// Something moved in a tree, or the loaded scenes changed: the phase lists are put back
    /// in tree order before their next run.
    static void TreeChanged();
    /// A new leaf object joined a tree (cheaper than TreeChanged).
    static void Inserted(SceneObject& object);

    /// While building (a scene load or a template copy), lifecycle calls wait until the
    /// outermost build ends, so fields can be set before Awake. Ends however the scope is left.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    static void DestroyLater(Object* object);
    static void DestroyNow(Object* object);
    /// Destroys every root of a scene, last to first, each taken out of the scene before its
    /// subtree's OnDisable / OnDestroy, so the walk ends whatever those calls do.
    static void DestroyRoots(Scene& scene);
    static void ProcessDestroys();
    /// True for an object inside a subtree whose destruction is running now.
    static bool IsBeingFreed(const SceneObject& object);

    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    /// Components now in a phase's list (enabled, active, and of a type that uses the phase).
    static size_t PhaseCount(Phase phase);
    /// An object's place in tree order, as the phase lists sort by; false when it has none
    /// since the last relabelling walk or reset.
    static bool LabelOf(const SceneObject& object, uint64_t& value);
    static void SetLabel(SceneObject& object, uint64_t value);
    static void Reset();

    /// Runs one callback of `component`; an exception is logged at the exception level with
    /// the component and its object, and goes no further.
    template <class C, class F>
    static void Guarded(C& component, std::string_view callback, F&& call) {
        const Handle who = static_cast<const Object&>(component).handle();
        try {
            call();
        } catch (const std::exception& e) {
            ReportThrow(who, callback, e.what());
        } catch (...) {
            ReportThrow(who, callback, "unknown exception");
        }
    }

private:
    friend class Component;
    static void ReportThrow(Handle who, std::string_view callback, std::string_view what);
    /// The default body of a phase ran: the component's type does not use that phase.
    static void PhaseUnused(Component& component, Phase phase);
    static void Leave(Component& component);
    static void Enter(Component& component);
    static void Prepare(Phase phase);
    static void RunPhase(Phase phase, std::string_view name, void (*call)(Component&));
    static void TearDown(Component& component);
    static void TearDownTree(SceneObject& root);
};

/// Destroys at the end of the frame; nothing dies mid-iteration.
inline void Destroy(Object* object) {
    ObjectLifecycle::DestroyLater(object);
}
/// Destroys now: OnDisable and OnDestroy run before this returns. Inside the destruction of
/// a subtree it is refused for that subtree's own objects (they are going already) and waits
/// until that destruction ends for an object that holds the subtree.
inline void DestroyImmediate(Object* object) {
    ObjectLifecycle::DestroyNow(object);
}

}  // namespace engine
