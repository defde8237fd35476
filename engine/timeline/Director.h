#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A span of a track: from `start` to `end` seconds. Transform, scale and rotation clips
/// move their target's local position, scale or Euler angles (degrees) from `from` to `to`;
/// tint clips blend its renderers' tint from `fromColor` to `toColor`. `ease` shapes the
/// blend: "Linear" (the default), "OutQuad", "InQuad", "InOutQuad", "OutBack", "InQuint".
struct TimelineClip {
    float start = 0;
    float end = 0;
    Vec3 from;
    Vec3 to;
    std::string ease;
    Color fromColor = Color::White();
    Color toColor = Color::White();
};

/// What a director plays on one object below its own (`target`, a path; empty: its own
/// object). "activation": the target is active while the time lies in one of the clips;
/// "transform", "scale", "rotation", "tint": the clip under the time (or the last one
/// passed) sets the target's position, scale, rotation, or the tint of every renderer on
/// the target and below it.
struct TimelineTrack {
    std::string kind = "activation";
    std::string target;
    std::vector<TimelineClip> clips;
    /// A custom kind registered with TrackKinds (PlayableTrack.h); null for engine kinds.
    std::shared_ptr<class PlayableTrack> playable = {};
};

/// Plays a timeline of `duration` seconds on its object. With `playOnAwake` it starts by
/// itself when its object wakes (a template copy plays as soon as it is made). Time runs
/// with the scaled frame time × `speed` in Update. At the end, by `wrapMode`: None stops
/// (time goes back to 0 and the stopped listeners run), Hold stays on the last moment,
/// Loop starts over (time goes back).
class Director : public Component {
public:
    enum class WrapMode { None, Hold, Loop };
    enum class State { Stopped, Playing, Paused };

    float duration = 1;  // seconds
    bool playOnAwake = true;
    WrapMode wrapMode = WrapMode::None;
    float speed = 1;
    /// Destroys its object when it stops, once the stopped listeners have run: effects
    /// that nobody keeps (a puff on a building) clean up after themselves.
    bool destroyOnStop = false;
    std::vector<TimelineTrack> tracks;

    double time() const { return m_time; }
    void SetTime(double seconds) { m_time = seconds; }
    State state() const { return m_state; }
    bool isPlaying() const { return m_state == State::Playing; }

    /// From stopped, first makes the playables of the custom tracks (their create hooks).
    void Play();
    /// Pauses the active clips of custom tracks too (their pause hooks).
    void Pause();
    void Resume();
    /// Stops a playing or paused director, time back to 0, and runs the stopped listeners.
    void Stop();

    /// `call` runs whenever the director stops; returns a token for RemoveStopped.
    int AddStopped(std::function<void(Director&)> call);
    void RemoveStopped(int token);

    /// Advances by `seconds` of game time (Update does this each frame).
    void Step(float seconds);
    /// Applies the tracks at the current time.
    void Evaluate();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Listener {
        int token;
        std::function<void(Director&)> call;
    };
    double m_time = 0;
    void CreateGraph();
    void DestroyGraph(bool pauseClips = true);
    void EvaluatePlayables(double t);

    State m_state = State::Stopped;
    bool m_graph = false;  // the custom tracks' playables exist
    std::vector<Listener> m_stopped;
    int m_nextToken = 1;
};

/// The marker "EventPosRoot/pos<index>" below `root`: where a timeline puts things it shows
/// at a moment (a panel, an effect). Null when there is none.
SceneObject* FindTimelineMarker(const SceneObject& root, int index);

}  // namespace engine
