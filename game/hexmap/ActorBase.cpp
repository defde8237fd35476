/*
 * Default removal destroys the actor's scene object, not just this component.
 */
#include "game/hexmap/ActorBase.h"

#include "engine/scene/ObjectLifecycle.h"

namespace game {

void ActorBase::OnRemove() {
    engine::Destroy(&sceneObject());
}

}  // namespace game
