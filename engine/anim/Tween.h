#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class Object;
class SceneObject;

/// Easing curves: the share of the way covered at a share t of the time.
enum class Ease {
    OutQuad,  // the default: fast start, gentle stop
    InQuint,
    Linear,
};
float Evaluate(Ease ease, float t);

/// A handle to a running tween or sequence; reads as inactive once it completes, is
/// killed, or its target object is gone. Copies name the same tween.
///
///     Tweens::MoveLocal(cloud, base + dir * 0.2f, 0.08f).OnComplete([] { ... });
///     Tween seq = Tweens::NewSequence(cloud);
///     seq.Append(Tweens::MoveLocal(cloud, up, 0.08f)).Append(Tweens::MoveLocal(cloud, base,
///     0.12f)); seq.Kill();   // stops where it is; OnKill runs, OnComplete does not
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    /// Applies to a tween that has not begun yet; its default is Ease::OutQuad.
    Tween& SetEase(Ease ease);
    /// Seconds before it begins (added before its place in a sequence).
    Tween& SetDelay(float seconds);
    /// Runs once when it reaches its end.
    Tween& OnComplete(std::function<void()> call);
    /// Runs once when Kill stops it early.
    Tween& OnKill(std::function<void()> call);
    /// Stops it. With `complete`, it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);

    // Sequences only (a handle from Tweens::NewSequence).
    /// Plays `tween` after everything appended so far; the sequence now owns it.
    Tween& Append(Tween tween);
    /// Plays `tween` together with the last appended step.
    Tween& Join(Tween tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> call);

    uint64_t id() const { return m_id; }
    bool operator==(const Tween&) const = default;

private:
    friend class Tweens;
    explicit Tween(uint64_t id) : m_id(id) {}
    uint64_t m_id = 0;  // generation << 32 | slot; 0 names nothing
};

/// Makes and runs tweens. A tween begins in the frame after it was made and advances by
/// the scaled frame time once per frame (FrameLoop, after Update). A tween bound to an
/// object stops silently, without callbacks, once that object is destroyed.
class Tweens {
public:
    static Tween MoveLocal(SceneObject* target, Vec3 to, float duration);
    static Tween Move(SceneObject* target, Vec3 worldTo, float duration);
    static Tween RotateLocal(SceneObject* target, Quat to, float duration);
    static Tween Rotate(SceneObject* target, Quat worldTo, float duration);
    static Tween ScaleLocal(SceneObject* target, Vec3 to, float duration);
    /// A value from `from` to `to` handed to `set` each frame; bound to `owner` when given.
    static Tween Value(Object* owner, float from, float to, float duration,
                       std::function<void(float)> set);
    /// Does nothing for `seconds`, then completes.
    static Tween Delay(Object* owner, float seconds);
    /// An empty sequence bound to `owner` when given; fill it with Append and Join.
    static Tween NewSequence(Object* owner = nullptr);

    /// Kills every top-level tween bound to `target`.
    static int KillAll(const Object* target, bool complete = false);
    /// Top-level tweens running now (sequence steps count with their sequence).
    static int ActiveCount();

    /// Advances every tween by `seconds`. Called once per frame by the frame loop.
    static void StepAll(float seconds);
    static void Reset();
};

}  // namespace engine
