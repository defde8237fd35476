#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// What an animation event hands to the method it calls.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
    float at = 0;  // normalised time of the event in its state
};

/// A named state: a clip of `length` seconds with events at normalised times 0 to 1.
struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;
    /// Played when this state, not looping, reaches its end; empty: it stays at its end.
    std::string next = {};
};

/// An animation controller with named states. Play switches at once; the normalised time
/// then runs by the frame time × speed ÷ length (speed −1 runs it backwards). A looping
/// state wraps; one that does not keeps counting past 1 (or below 0), so "≥ 1" means it
/// has played once. Crossing an event's time calls the method of that name on every
/// component of this object whose kind registers one (ComponentRegistry ... .Method):
/// with the event's int, float or text parameter, as the method takes, or with nothing.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;  // played when the object wakes; empty: none
    float speed = 1;
    /// Trigger name to the state it plays when set; a trigger without an entry is only
    /// recorded.
    std::map<std::string, std::string, std::less<>> triggers;

    /// Switches to `state` at once from `normalizedTime`; false (with an error line)
    /// when the controller has no such state.
    bool Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;
    /// Empty before the first Play.
    const std::string& currentState() const { return m_current; }
    float normalizedTime() const { return m_time; }
    bool IsInState(std::string_view state) const { return m_current == state; }

    /// Triggers and float parameters, kept for whoever reads them; a trigger named in
    /// `triggers` also plays its state at once.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { m_triggers[name] = false; }
    bool GetTrigger(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { m_floats[name] = v; }
    float GetFloat(const std::string& name) const;

    /// Advances by `seconds` of game time (Update does this each frame).
    void Step(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    void Fire(const AnimationEvent& e);
    const AnimatorState* Find(std::string_view state) const;

    std::string m_current;
    float m_time = 0;
    unsigned m_serial = 0;  // counts Play calls
    std::map<std::string, bool, std::less<>> m_triggers;
    std::map<std::string, float, std::less<>> m_floats;
};

}  // namespace engine
