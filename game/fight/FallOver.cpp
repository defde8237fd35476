/*
 * Starts a tween of the local rotation to 88 degrees about z, just short of flat.
 */
#include "game/fight/FallOver.h"

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"

namespace game {

void FallOver::Fall() {
    engine::SceneObject* o = target ? target.Get() : &sceneObject();
    engine::Tweens::RotateLocal(o, engine::Quat::Euler({0, 0, 88}), seconds);
}

}  // namespace game
