/*
 * Advances the shared clock one frame at a time; real time is read separately, from a steady
 * clock.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {
const auto kStartup = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStartup).count();
}

void Time::BeginFrame(float unscaledSeconds) {
    Clock& c = C();
    c.unscaledDeltaTime = unscaledSeconds;
    // At scale 0.5, a 0.02 s frame moves time by 0.01.
    c.deltaTime = unscaledSeconds * c.timeScale;
    c.unscaledTime += unscaledSeconds;
    c.time += c.deltaTime;
    ++c.frameCount;
}

void Time::Reset() {
    C() = Clock{};
}

}  // namespace engine
