#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// A short side-to-side shake of an object about its local position: the answer to a drop
/// or a tap the game refuses. A shake still running is finished first, so shakes never
/// leave the object off its place.
class Shake {
public:
    static constexpr float kAmplitude = 0.35f;  // local units
    static constexpr float kDuration = 0.3f;    // seconds

    static void Play(engine::SceneObject* target, float amplitude = kAmplitude,
                     float duration = kDuration);
};

}  // namespace game
