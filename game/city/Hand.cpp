#include "game/city/Hand.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ObjectLifecycle.h"

namespace game {

void Hand::Awake() {
    m_madeInFrame = engine::Time::frameCount();
}

void Hand::Update() {
    // Mouse button 0 is the primary touch on a touch screen.
    if (engine::Input::GetMouseButtonDown(0) && engine::Time::frameCount() > m_madeInFrame)
        engine::Destroy(&sceneObject());
}

}  // namespace game
