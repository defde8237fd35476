/*
 * Moves a clock along a timeline and applies its tracks at the current time. Update feeds the
 * frame time to Step, which advances the clock, handles the ends by wrap mode and calls Evaluate.
 * Evaluate drives the custom tracks through their hooks, then poses the targets of the engine
 * tracks. Custom tracks need a graph, which Play makes and Stop or destruction takes down. Hooks
 * and listeners may stop or destroy the director, so several loops here watch a Ref to it.
 */
#include "engine/timeline/Director.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/PlayableTrack.h"

namespace engine {

void Director::Awake() {
    if (playOnAwake) Play();
}

void Director::Update() {
    Step(Time::deltaTime());
}

void Director::OnDestroy() {
    // Going with its scene: the clips end without their pause hooks, which would reach for
    // managers the same teardown is freeing.
    DestroyGraph(false);
}

void Director::Play() {
    // A paused director still has its graph and goes on with the same playables. Evaluating at
    // once shows the pose before the next Update and gives clips that Pause ended their OnClipPlay
    // again.
    if (!m_graph) CreateGraph();
    m_state = State::Playing;
    Evaluate();
}

void Director::Pause() {
    if (m_state != State::Playing) return;
    m_state = State::Paused;
    const Ref<Director> self(this);
    for (const TimelineTrack& track : tracks) {
        PlayableTrack* p = track.playable.get();
        if (!p || !self) continue;
        for (size_t i = 0; i < p->wasActive.size(); ++i)
            if (p->wasActive[i]) {
                // Cleared before the hook, so once the director plays again the next evaluation
                // sees the clip as newly active and calls OnClipPlay.
                p->wasActive[i] = 0;
                p->OnClipPause(*this, i);
            }
    }
}

void Director::CreateGraph() {
    m_graph = true;
    for (const TimelineTrack& track : tracks)
        if (track.playable) {
            track.playable->wasActive.assign(track.playable->clipCount(), 0);
            track.playable->OnGraphCreate(*this);
        }
}

void Director::DestroyGraph(bool pauseClips) {
    if (!m_graph) return;
    // Dropped first: a nested call returns at the check above, and EvaluatePlayables, if a hook of
    // its own led here, leaves its track loop and skips ProcessFrame.
    m_graph = false;
    for (const TimelineTrack& track : tracks)
        if (track.playable) {
            PlayableTrack& p = *track.playable;
            for (size_t i = 0; i < p.wasActive.size(); ++i)
                if (p.wasActive[i]) {
                    p.wasActive[i] = 0;
                    if (pauseClips) p.OnClipPause(*this, i);
                }
            p.OnGraphDestroy(*this);
        }
}

void Director::EvaluatePlayables(double t) {
    if (!m_graph || m_state != State::Playing) return;
    const Ref<Director> self(this);
    std::vector<ClipFrame> frames;
    // By index: a hook may jump the time, pause, or stop this director.
    for (size_t k = 0; k < tracks.size() && self && m_graph; ++k) {
        const std::shared_ptr<PlayableTrack> p = tracks[k].playable;
        if (!p) continue;
        // All frames are taken at t before the hooks run, so a hook that moves the time affects
        // the next evaluation, not this one.
        p->Frames(t, frames);
        p->wasActive.resize(frames.size(), 0);
        for (size_t i = 0; i < frames.size() && self; ++i) {
            const bool was = p->wasActive[i] != 0;
            if (frames[i].active && !was) {
                p->wasActive[i] = 1;
                p->OnClipPlay(*this, i);
            } else if (!frames[i].active && was) {
                p->wasActive[i] = 0;
                p->OnClipPause(*this, i);
            }
        }
        if (self && m_graph) p->ProcessFrame(*this, frames);
    }
}

void Director::Resume() {
    if (m_state == State::Paused) m_state = State::Playing;
}

void Director::Stop() {
    // Read before the state changes: stopping a stopped director runs no listeners, so a listener
    // that calls Stop does not set them off again.
    const bool wasRunning = m_state != State::Stopped;
    DestroyGraph();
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
    if (self && destroyOnStop) Destroy(&sceneObject());
}

int Director::AddStopped(std::function<void(Director&)> call) {
    m_stopped.push_back({m_nextToken, std::move(call)});
    return m_nextToken++;
}

void Director::RemoveStopped(int token) {
    std::erase_if(m_stopped, [token](const Listener& l) { return l.token == token; });
}

namespace {

// Maps progress k in 0..1 to eased progress, keeping 0 and 1 at the ends. At k = 0.5 OutQuad gives
// 0.75, InQuad 0.25 and OutBack about 1.09. An unknown name falls through to linear.
float Shape(const std::string& ease, float k) {
    if (ease.empty() || ease == "Linear") return k;
    if (ease == "OutQuad") return k * (2 - k);
    if (ease == "InQuad") return k * k;
    if (ease == "InOutQuad") return k < 0.5f ? 2 * k * k : 1 - 2 * (1 - k) * (1 - k);
    if (ease == "InQuint") return k * k * k * k * k;
    if (ease == "OutBack") {
        // Overshoots a little and settles: the pop of a puff or a landing.
        const float c = 1.70158f;
        const float u = k - 1;
        return 1 + (c + 1) * u * u * u + c * u * u;
    }
    return k;
}

Color Lerp(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

void Tint(SceneObject& target, Color c) {
    if (auto* r = target.GetComponent<MeshRenderer>()) r->tint = c;
    for (const auto& child : target.children())
        Tint(*child, c);
}

}  // namespace

void Director::Evaluate() {
    const float t = static_cast<float>(m_time);
    EvaluatePlayables(m_time);
    for (const TimelineTrack& track : tracks) {
        if (track.playable) continue;
        SceneObject* target =
            track.target.empty() ? &sceneObject() : sceneObject().Find(track.target);
        if (!target) continue;
        if (track.kind == "activation") {
            bool on = false;
            for (const TimelineClip& c : track.clips)
                on = on || (t >= c.start && t < c.end);
            if (target->activeSelf() != on) target->SetActive(on);
            continue;
        }
        // The last entry in list order that has started wins, so clips need to be listed by start
        // time. Before the first one the target is left as it is.
        const TimelineClip* at = nullptr;
        for (const TimelineClip& c : track.clips)
            if (t >= c.start) at = &c;
        if (!at) continue;
        const float span = at->end - at->start;
        // Progress is clamped before easing, so a passed clip stays at its end values, yet OutBack
        // can go beyond them on the way. A clip without length jumps straight to its end.
        const float k =
            Shape(at->ease, span > 0 ? std::clamp((t - at->start) / span, 0.0f, 1.0f) : 1.0f);
        const Vec3 v = at->from + (at->to - at->from) * k;
        if (track.kind == "transform")
            target->SetLocalPosition(v);
        else if (track.kind == "scale")
            target->SetLocalScale(v);
        else if (track.kind == "rotation")
            target->SetLocalEulerAngles(v);
        else if (track.kind == "tint")
            Tint(*target, Lerp(at->fromColor, at->toColor, k));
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
            // The state stays Playing, so later steps run past the end (or past 0 with a negative
            // speed) and are brought back here.
            m_time = m_time < 0 ? 0 : duration;
            break;
        case WrapMode::Loop:
            // Keeps the overshoot and works backwards too: with duration 4, time 9 becomes 9 - 2 *
            // 4 = 1, and time -1 becomes -1 + 4 = 3.
            m_time = duration > 0 ? m_time - std::floor(m_time / duration) * duration : 0;
            break;
    }
    // After a stop this poses the engine tracks at time 0; custom tracks are skipped unless a
    // listener has started the director again.
    if (self) Evaluate();
}

SceneObject* FindTimelineMarker(const SceneObject& root, int index) {
    return root.Find("EventPosRoot/pos" + std::to_string(index));
}

}  // namespace engine
