#include "engine/timeline/Director.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Director::Awake() {
    if (playOnAwake) Play();
}

void Director::Update() {
    Step(Time::deltaTime());
}

void Director::Play() {
    m_state = State::Playing;
}

void Director::Pause() {
    if (m_state == State::Playing) m_state = State::Paused;
}

void Director::Resume() {
    if (m_state == State::Paused) m_state = State::Playing;
}

void Director::Stop() {
    const bool wasRunning = m_state != State::Stopped;
    m_state = State::Stopped;
    m_time = 0;
    if (!wasRunning) return;
    // Copied, and the director re-checked: a listener may destroy it or remove others.
    const auto listeners = m_stopped;
    const Ref<Director> self(this);
    for (const Listener& l : listeners) {
        if (!self) return;
        try {
            l.call(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("director stopped listener threw: ") + e.what());
        }
    }
}

int Director::AddStopped(std::function<void(Director&)> call) {
    m_stopped.push_back({m_nextToken, std::move(call)});
    return m_nextToken++;
}

void Director::RemoveStopped(int token) {
    std::erase_if(m_stopped, [token](const Listener& l) { return l.token == token; });
}

void Director::Step(float seconds) {
    if (m_state != State::Playing) return;
    m_time += static_cast<double>(seconds) * speed;
    if (m_time < duration && m_time >= 0) return;
    switch (wrapMode) {
        case WrapMode::None:
            Stop();
            break;
        case WrapMode::Hold:
            m_time = m_time < 0 ? 0 : duration;
            break;
        case WrapMode::Loop:
            m_time = duration > 0 ? m_time - std::floor(m_time / duration) * duration : 0;
            break;
    }
}

}  // namespace engine
