/*
 * Runs a clock over named states and calls methods on the object's components when the clock
 * passes an event. Update feeds the frame time to Step, which moves the normalised time, hands
 * crossed events to Fire and goes on to the state's next when it ends. Play is the one place that
 * changes the current state, and the serial number it raises tells Step that an event has switched
 * states in the middle of its loop.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace engine {
// An unknown name leaves the current state, its time and the serial as they were.
bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!Find(state)) {
        Log::Error("Animator on " + sceneObject().ToString() + " has no state \"" +
                   std::string(state) + "\"");
        return false;
    }
    m_current = std::string(state);
    m_time = normalizedTime;
    // Raised even when the same state is played again, which comparing state names in Step would
    // miss.
    ++m_serial;
    return true;
}

bool Animator::HasState(std::string_view state) const {
    return Find(state) != nullptr;
}

// The flag is recorded before the state plays and stays set until ResetTrigger; playing the state
// does not use it up.
void Animator::SetTrigger(const std::string& name) {
    m_triggers[name] = true;
    const auto it = triggers.find(name);
    if (it != triggers.end()) Play(it->second);
}

bool Animator::GetTrigger(const std::string& name) const {
    const auto it = m_triggers.find(name);
    return it != m_triggers.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    const auto it = m_floats.find(name);
    return it == m_floats.end() ? 0 : it->second;
}

// When two states share a name, the first in the list wins.
const AnimatorState* Animator::Find(std::string_view state) const {
    for (const AnimatorState& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

void Animator::Awake() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    Step(Time::deltaTime());
}

void Animator::Step(float seconds) {
    const AnimatorState* state = Find(m_current);
    if (!state || speed == 0 || seconds <= 0) return;
    const unsigned serial = m_serial;
    // Keeps the division below defined for a state of zero length.
    const float length = state->length > 0 ? state->length : 1e-6f;
    const float before = m_time;
    // For example, 0.1 s at speed 1 in a state of 0.5 s adds 0.2.
    const float after = before + seconds * speed / length;
    m_time = after;
    // Events whose time (in any loop when the state loops) lies in (before, after], or
    // in [after, before) when running backwards. Copied: a receiver may switch state.
    const std::vector<AnimationEvent> events = state->events;
    const bool forward = after > before;
    const float lo = forward ? before : after;
    const float hi = forward ? after : before;
    for (const AnimationEvent& e : events) {
        // A looping state meets the event once per lap: at e.at + k for whole k.
        const long long kLo = state->loop ? static_cast<long long>(std::floor(lo)) - 1 : 0;
        const long long kHi = state->loop ? static_cast<long long>(std::floor(hi)) + 1 : 0;
        for (long long k = kLo; k <= kHi; ++k) {
            const float t = e.at + static_cast<float>(k);
            // For a looping state going from 0.9 to 1.2 with an event at 0.1, k runs from -1 to 2
            // and only t = 1.1 falls inside.
            const bool crossed = forward ? (t > lo && t <= hi) : (t >= lo && t < hi);
            if (!crossed) continue;
            Fire(e);
            if (m_serial != serial) return;  // a receiver played another state
        }
    }
    // True just on the step that crosses the end, so a state resting past 1 does not end again on
    // later frames.
    const bool ended = forward ? (before < 1 && after >= 1) : (before > 0 && after <= 0);
    if (!state->loop && ended && !state->next.empty()) Play(state->next);
}

void Animator::Fire(const AnimationEvent& e) {
    bool received = false;
    const Ref<Animator> self(this);
    // Components by index: a receiver may add components or destroy this one.
    for (size_t i = 0; self && i < sceneObject().components().size(); ++i) {
        Component& c = *sceneObject().components()[i];
        const ComponentKind* kind = ComponentRegistry::KindOf(c);
        const MethodInfo* method = kind ? kind->FindMethod(e.functionName) : nullptr;
        if (!method) continue;
        MethodArg arg;
        if (method->argType == "int")
            arg = e.intParameter;
        else if (method->argType == "float")
            arg = e.floatParameter;
        else if (method->argType == "text")
            arg = e.stringParameter;
        else if (method->argType == "bool")
            arg = e.intParameter != 0;
        // Set before the call, so a method that throws still counts as a receiver and brings no
        // second error line.
        received = true;
        try {
            method->call(static_cast<Component*>(&c), arg);
        } catch (const std::exception& ex) {
            Log::Error("animation event " + e.functionName + " threw: " + ex.what());
        }
    }
    if (!received && self)
        Log::Error("animation event " + e.functionName + " on " + sceneObject().ToString() +
                   " has no receiver");
}

}  // namespace engine
