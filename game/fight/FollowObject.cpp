/*
 * Moves its object after its target, leaving it put without one.
 */
#include "game/fight/FollowObject.h"

#include "engine/scene/SceneObject.h"

namespace game {

void FollowObject::LateUpdate() {
    if (engine::SceneObject* t = target.Get()) sceneObject().SetPosition(t->position() + offset);
}

}  // namespace game
