/*
 * Keeps scaled and unscaled frame clocks, advanced once per BeginFrame, beside a steady real-time
 * clock that Reset leaves running.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {
const auto kStartup = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStartup).count();
}

void Time::BeginFrame(float unscaledSeconds) {
    s_unscaledDeltaTime = unscaledSeconds;
    // The scale is applied here, so later changes to it affect the next frame onwards.
    s_deltaTime = unscaledSeconds * s_timeScale;
    s_unscaledTime += unscaledSeconds;
    s_time += s_deltaTime;
    ++s_frameCount;
}

void Time::Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_time = s_unscaledTime = 0;
    s_timeScale = 1;
    s_frameCount = 0;
}

namespace {
// The constant exists to run this registration during static initialisation.
const bool kResetRegistered = EngineContext::OnReset(ResetStage::Frame, [] { Time::Reset(); });
}  // namespace

}  // namespace engine
