#pragma once

namespace engine {

/// The game clock. The frame loop advances it once per frame; everything else reads it.
class Time {
public:
    /// Scaled seconds of the current frame.
    static float deltaTime() { return s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    /// Scaled seconds since start-up, summed frame by frame.
    static double time() { return s_time; }
    static double unscaledTime() { return s_unscaledTime; }
    /// Wall-clock seconds since start-up (not affected by the time scale).
    static double realtimeSinceStartup();
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    /// Frames begun since start-up: 0 before the first frame.
    static long long frameCount() { return s_frameCount; }

    /// Begins a frame of the given unscaled length. Called by the frame loop only.
    static void BeginFrame(float unscaledSeconds);
    static void Reset();

private:
    inline static float s_deltaTime = 0;
    inline static float s_unscaledDeltaTime = 0;
    inline static double s_time = 0;
    inline static double s_unscaledTime = 0;
    inline static float s_timeScale = 1;
    inline static long long s_frameCount = 0;
};

}  // namespace engine
