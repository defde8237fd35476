#pragma once

#include <functional>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

class SceneObject;

/// Behaviour attached to a scene object. The frame loop calls, in order:
/// Awake once when its object is first active in a loaded scene; OnEnable / OnDisable
/// whenever it becomes (in)active and enabled; Start once before its first Update;
/// Update and LateUpdate every frame while active and enabled; OnDestroy when freed.
/// An exception from any of them is logged and ends only that call.
///
/// Start, Update and LateUpdate run for the components whose type overrides them, by
/// ascending execution order, then in tree order. A type that must run after others (the
/// camera after what it follows) declares `public: static constexpr int kExecutionOrder = 100;`
/// (0 when absent). Never call the base Update or LateUpdate: the base body tells the frame
/// that the type does not use the phase.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *m_object; }
    int executionOrder() const { return m_executionOrder; }

    bool enabled() const { return m_enabled; }
    /// Enabling a disabled component calls OnEnable (and later Start) when its object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Starts a step routine owned by this component; it runs at once up to its first wait
    /// and stops when the component is destroyed or its object deactivated.
    RoutineId StartRoutine(Routine routine) {
        return RoutineScheduler::Start(handle(), std::move(routine));
    }
    void StopRoutine(RoutineId id) { RoutineScheduler::Stop(id); }
    void StopAllRoutines() { RoutineScheduler::StopAll(handle()); }
    /// Calls `call` after `seconds` of game time, unless this component is gone by then or
    /// its object was deactivated meanwhile (that cancels it, as it stops routines).
    RoutineId Invoke(float seconds, std::function<void()> call);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class ObjectLifecycle;

    // Whether T (or a base between it and Component) overrides a phase: `&T::Update` then
    // names another class's member, or is not reachable from here at all.
    static constexpr bool Overrides(auto base, auto member) {
        return !std::is_same_v<decltype(base), decltype(member)>;
    }
    /// Marks the phases T leaves to the base's empty body, so its components never join
    /// their lists (learnt at the first call otherwise, after a map's worth had joined).
    template <class T>
    void MarkUnusedPhases() {
        bool update = true, late = true, start = true;
        if constexpr (requires { &T::Update; }) update = Overrides(&Component::Update, &T::Update);
        if constexpr (requires { &T::LateUpdate; })
            late = Overrides(&Component::LateUpdate, &T::LateUpdate);
        if constexpr (requires { &T::Start; }) start = Overrides(&Component::Start, &T::Start);
        if (!update) m_phaseSlot[1] = kNeverInPhase;
        if (!late) m_phaseSlot[2] = kNeverInPhase;
        // Start also lets Update and LateUpdate begin; only a type with none of them skips it.
        if (!start && !update && !late) m_phaseSlot[0] = kNeverInPhase;
    }
    static constexpr int kNeverInPhase = -2;

    // The flags first, in the tail of the base; then the rest with no gaps.
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_destroyed = false;  // OnDestroy ran or is running: it never runs again
    int m_executionOrder = 0;
    // Position in each phase list, -1 when absent, kNeverInPhase when its type has no use for it.
    int m_phaseSlot[3] = {-1, -1, -1};
    SceneObject* m_object = nullptr;
};

}  // namespace engine

#include "engine/scene/SceneObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
