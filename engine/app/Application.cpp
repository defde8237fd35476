/*
 * Keeps a quit flag and a listener list in one engine-context part, cleared by a reset. Quit
 * raises the flag, then calls the listeners in the order they were added. It ends nothing itself:
 * the frame loop and the main loop poll the flag through quitRequested.
 */
#include "engine/app/Application.h"

#include <utility>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

struct State {
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextToken = 1;  // kept by a reset: a token from before it never names a new listener
    bool quitting = false;

    void Reset() {
        auto dying = std::move(listeners);  // a listener's captures may reach back here
        listeners.clear();
        quitting = false;
    }
};

State& S() {
    return EngineContext::Part<State>(ResetStage::Frame, PartLife::ClearedAtReset);
}

}  // namespace

int Application::OnQuitting(std::function<void()> listener) {
    State& s = S();
    s.listeners.emplace_back(s.nextToken, std::move(listener));
    return s.nextToken++;
}

void Application::RemoveQuitting(int token) {
    std::erase_if(S().listeners, [token](const auto& l) { return l.first == token; });
}

void Application::Quit() {
    State& s = S();
    if (s.quitting) return;
    s.quitting = true;
    // The flag is already up, so a listener calling Quit returns at once. The copy lets listeners
    // add or remove others during the loop.
    const auto listeners = s.listeners;
    for (const auto& l : listeners)
        l.second();
}

bool Application::isQuitting() {
    return S().quitting;
}
bool Application::quitRequested() {
    return S().quitting;
}

void Application::Reset() {
    S().Reset();
}

}  // namespace engine
