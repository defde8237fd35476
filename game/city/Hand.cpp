#include "game/city/Hand.h"

#include "engine/input/Input.h"
#include "engine/scene/ObjectLifecycle.h"

namespace game {

void Hand::Update() {
    // Mouse button 0 is the primary touch on a touch screen.
    if (engine::Input::GetMouseButtonDown(0)) engine::Destroy(&sceneObject());
}

}  // namespace game
