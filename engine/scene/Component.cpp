/*
 * Hands a component's enabling, phase use and removal to ObjectLifecycle, and its timed calls to
 * RoutineScheduler.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ObjectLifecycle.h"

namespace engine {

Component::~Component() {
    // The phase lists hold raw pointers, so its entries are nulled before it is freed.
    ObjectLifecycle::Leave(*this);
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    ObjectLifecycle::Sync(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_onEnableCalled && m_object->activeInHierarchy();
}

RoutineId Component::Invoke(float seconds, std::function<void()> call) {
    const Handle self = handle();
    return RoutineScheduler::Invoke(self, seconds, [self, call = std::move(call)] {
        auto* owner = static_cast<Component*>(Object::FromHandle(self));
        if (owner) ObjectLifecycle::Guarded(*owner, "Invoke", call);
    });
}

// Marks the whole type, so its components enabled later do not join this phase.
void Component::Update() {
    ObjectLifecycle::PhaseUnused(*this, Phase::Update);
}
void Component::LateUpdate() {
    ObjectLifecycle::PhaseUnused(*this, Phase::LateUpdate);
}

}  // namespace engine
