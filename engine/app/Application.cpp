/*
 * Holds one quit flag and its listeners for the whole process; Quit raises the flag and calls
 * them, while the frame loop polls it and unloads the scenes.
 */
#include "engine/app/Application.h"

#include <utility>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
std::vector<std::pair<int, std::function<void()>>> g_listeners;
int g_nextToken = 1;
bool g_quitting = false;
}  // namespace

int Application::OnQuitting(std::function<void()> listener) {
    g_listeners.emplace_back(g_nextToken, std::move(listener));
    return g_nextToken++;
}

void Application::RemoveQuitting(int token) {
    std::erase_if(g_listeners, [token](const auto& l) { return l.first == token; });
}

void Application::Quit() {
    // The flag goes up before the listeners run, so a listener that calls Quit again returns here
    // instead of recursing.
    if (g_quitting) return;
    g_quitting = true;
    // Iterating a copy lets a listener add or remove entries.
    const auto listeners = g_listeners;
    for (const auto& l : listeners)
        l.second();
}

bool Application::isQuitting() {
    return g_quitting;
}
bool Application::quitRequested() {
    return g_quitting;
}

void Application::Reset() {
    g_listeners.clear();
    g_quitting = false;
}

namespace {
const bool kResetRegistered =
    EngineContext::OnReset(ResetStage::Frame, [] { Application::Reset(); });
}  // namespace

}  // namespace engine
