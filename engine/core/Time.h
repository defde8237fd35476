#pragma once

#include "engine/core/EngineContext.h"

namespace engine {

/// The game clock. The frame loop advances it once per frame; everything else reads it.
class Time {
public:
    /// Scaled seconds of the current frame.
    static float deltaTime() { return C().deltaTime; }
    static float unscaledDeltaTime() { return C().unscaledDeltaTime; }
    /// Scaled seconds since start-up, summed frame by frame.
    static double time() { return C().time; }
    static double unscaledTime() { return C().unscaledTime; }
    /// Wall-clock seconds since start-up (not affected by the time scale).
    static double realtimeSinceStartup();
    static float timeScale() { return C().timeScale; }
    static void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
    /// Frames begun since start-up: 0 before the first frame.
    static long long frameCount() { return C().frameCount; }

    /// Begins a frame of the given unscaled length. Called by the frame loop only.
    static void BeginFrame(float unscaledSeconds);
    /// Back to the start: no frame yet, scale 1 (what a process reset does).
    static void Reset();

private:
    // Read on every frame's paths: a part that keeps its address, cleared at a reset.
    struct Clock {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        double time = 0;
        double unscaledTime = 0;
        float timeScale = 1;
        long long frameCount = 0;
    };
    static Clock& C() {
        return EngineContext::Part<Clock>(ResetStage::Frame, PartLife::ClearedAtReset);
    }
};

}  // namespace engine
