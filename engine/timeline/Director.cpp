#include "engine/timeline/Director.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Director::Awake() {
    if (playOnAwake) Play();
}

void Director::Update() {
    Step(Time::deltaTime());
}

void Director::Play() {
    m_state = State::Playing;
    Evaluate();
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

void Director::Evaluate() {
    const float t = static_cast<float>(m_time);
    for (const TimelineTrack& track : tracks) {
        SceneObject* target =
            track.target.empty() ? &sceneObject() : sceneObject().Find(track.target);
        if (!target) continue;
        if (track.kind == "activation") {
            bool on = false;
            for (const TimelineClip& c : track.clips)
                on = on || (t >= c.start && t < c.end);
            if (target->activeSelf() != on) target->SetActive(on);
        } else if (track.kind == "transform") {
            const TimelineClip* at = nullptr;
            for (const TimelineClip& c : track.clips)
                if (t >= c.start) at = &c;
            if (!at) continue;
            const float span = at->end - at->start;
            const float k = span > 0 ? std::clamp((t - at->start) / span, 0.0f, 1.0f) : 1.0f;
            target->SetLocalPosition(at->from + (at->to - at->from) * k);
        }
    }
}

void Director::Step(float seconds) {
    if (m_state != State::Playing) return;
    m_time += static_cast<double>(seconds) * speed;
    if (m_time < duration && m_time >= 0) {
        Evaluate();
        return;
    }
    const Ref<Director> self(this);  // a stopped listener may destroy it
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
    if (self) Evaluate();
}

SceneObject* FindTimelineMarker(const SceneObject& root, int index) {
    return root.Find("EventPosRoot/pos" + std::to_string(index));
}

}  // namespace engine
