/*
 * Ties the keys used in scene and template files to the members of the animation and timeline
 * types, and the names that animation events may call to Director's functions.
 * RegisterAnimComponents describes the plain structs through TypeRegistry and the two components
 * through ComponentRegistry. The FieldIO specialisation stands before it because C++ needs a
 * specialisation declared ahead of its first use, here the wrapMode field.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/timeline/Director.h"
#include "engine/timeline/PlayableTrack.h"

namespace engine {

/// "None", "Hold" or "Loop".
template <>
struct FieldIO<Director::WrapMode> {
    static std::string Type() { return "\"None\", \"Hold\" or \"Loop\""; }
    // Matching is exact, so "loop" in lower case is refused. A value that cannot be read as a
    // string or names no mode gives false, and out keeps what it held.
    static bool Read(const json::Node& n, Director::WrapMode& out, LoadContext&) {
        std::string s;
        if (!ReadValue(n, s)) return false;
        if (s == "None")
            out = Director::WrapMode::None;
        else if (s == "Hold")
            out = Director::WrapMode::Hold;
        else if (s == "Loop")
            out = Director::WrapMode::Loop;
        else
            return false;
        return true;
    }
};

// The quoted keys are the file format and need not match the member names: "function" fills
// functionName. Renaming a member leaves files readable, while changing a key does not.
void RegisterAnimComponents() {
    // A state in a file: {"name": "shoot", "length": 0.5, "loop": false,
    //   "events": [{"at": 0.5, "function": "Damage", "int": 1}]}
    TypeRegistry::Register<AnimationEvent>("AnimationEvent")
        .Field("at", &AnimationEvent::at)
        .Range(0)
        .Field("function", &AnimationEvent::functionName)
        .Field("int", &AnimationEvent::intParameter)
        .Field("float", &AnimationEvent::floatParameter)
        .Field("string", &AnimationEvent::stringParameter);
    // A length of 0 still plays, because Animator::Step puts a tiny length in its place. "next" is
    // a plain name, looked up when the state ends, so a misspelt one shows up as an error line
    // from Play.
    TypeRegistry::Register<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Range(0)
        .Field("loop", &AnimatorState::loop)
        .Field("events", &AnimatorState::events)
        .Field("next", &AnimatorState::next);
    ComponentRegistry::Register<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Range(0)
        .Field("triggers", &Animator::triggers);
    // A track in a file: {"kind": "transform", "target": "Ship",
    //   "clips": [{"start": 0, "end": 2, "from": [0, 0, 0], "to": [5, 0, 0]}]}
    TypeRegistry::Register<TimelineClip>("TimelineClip")
        .Field("start", &TimelineClip::start)
        .Range(0)
        .Field("end", &TimelineClip::end)
        .Range(0)
        .Field("from", &TimelineClip::from)
        .Field("to", &TimelineClip::to)
        .Field("ease", &TimelineClip::ease)
        .Field("fromColor", &TimelineClip::fromColor)
        .Field("toColor", &TimelineClip::toColor);
    TypeRegistry::Register<TimelineTrack>("TimelineTrack")
        .Field("kind", &TimelineTrack::kind)
        .Field("target", &TimelineTrack::target)
        .Field("clips", &TimelineTrack::clips);
    ComponentRegistry::Register<Director>("Director")
        .Field("tracks", &Director::tracks)
        .Field("duration", &Director::duration)
        .Range(0)
        .Field("playOnAwake", &Director::playOnAwake)
        .Field("wrapMode", &Director::wrapMode)
        .Field("speed", &Director::speed)
        .Range(0)
        .Field("destroyOnStop", &Director::destroyOnStop)
        // An animator state's events can start and hold a director on the same object.
        .Method("Play", &Director::Play)
        .Method("Pause", &Director::Pause)
        .Method("Resume", &Director::Resume)
        .Method("Stop", &Director::Stop);
}

}  // namespace engine
