#include "engine/scene/Component.h"

#include "engine/scene/ObjectLifecycle.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    ObjectLifecycle::Sync(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_onEnableCalled && m_object->activeInHierarchy();
}

}  // namespace engine
