/*
 * Shakes an object with four equal linear moves along local x that end where they began.
 */
#include "game/presentation/Shake.h"

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Shake::Play(engine::SceneObject* target, float amplitude, float duration) {
    if (!target) return;
    // Must come before base is read, or the offset of a half-finished shake would become the new
    // rest position.
    engine::Tweens::KillAll(target, true);
    const engine::Vec3 base = target->localPosition();
    const float step = duration / 4;
    engine::Tween seq = engine::Tweens::NewSequence(target);
    // With amplitude 0.35 and duration 0.3 the offsets are 0.35, -0.28 and 0.14, each reached in
    // 0.075 seconds.
    for (float share : {1.0f, -0.8f, 0.4f})
        seq.Append(
            engine::Tweens::MoveLocal(target, base + engine::Vec3{amplitude * share, 0, 0}, step)
                .SetEase(engine::Ease::Linear));
    seq.Append(engine::Tweens::MoveLocal(target, base, step).SetEase(engine::Ease::Linear));
}

}  // namespace game
