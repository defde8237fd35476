#include "game/services/FramesPerSecond.h"

#include <cmath>

#include "engine/core/Time.h"

namespace game {

void FramesPerSecond::Start() {
    timeleft = updateInterval;
}

void FramesPerSecond::Update() {
    const float dt = engine::Time::deltaTime();
    // A paused frame (no time passed) has no rate; it would only poison the mean.
    if (!(dt > 0)) return;
    timeleft -= dt;
    accum += engine::Time::timeScale() / dt;
    ++frames;
    if (timeleft > 0) return;
    // "###": a whole number, halves away from zero, and nothing at all for 0.
    const long rate = std::lround(accum / static_cast<float>(frames));
    m_shown = rate == 0 ? std::string() : std::to_string(rate);
    if (textDisplay) textDisplay(m_shown);
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

}  // namespace game
