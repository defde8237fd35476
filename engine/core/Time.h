#pragma once

#include "engine/core/EngineContext.h"

namespace engine {

/// The game clock. The frame loop advances it once per frame; everything else reads it.
class Time {
public:
    /// Scaled seconds of the current frame.
    static float deltaTime() { return Now().deltaTime; }
    static float unscaledDeltaTime() { return Now().unscaledDeltaTime; }
    /// Scaled seconds since start-up, summed frame by frame.
    static double time() { return Now().time; }
    static double unscaledTime() { return Now().unscaledTime; }
    /// Wall-clock seconds since start-up (not affected by the time scale).
    static double realtimeSinceStartup();
    static float timeScale() { return Now().timeScale; }
    static void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
    /// Frames begun since start-up: 0 before the first frame.
    static long long frameCount() { return Now().frameCount; }

    /// Begins a frame of the given unscaled length. Called by the frame loop only.
    static void BeginFrame(float unscaledSeconds);
    /// Back to the start: no frame yet, scale 1 (what a process reset does).
    static void Reset();

private:
    // Read on every frame's paths: a resident part, read with no lookup, cleared at a reset.
    struct Clock {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        double time = 0;
        double unscaledTime = 0;
        float timeScale = 1;
        long long frameCount = 0;
    };
    static const Clock& Now() { return EngineContext::Read<Clock>(); }
    static Clock& C() { return EngineContext::Resident<Clock>(ResetStage::Frame); }
};

}  // namespace engine
