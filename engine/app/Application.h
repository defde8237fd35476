#pragma once

#include <functional>

namespace engine {

/// Process-level notifications.
class Application {
public:
    /// Called once when the application starts to quit, before scenes are torn down.
    static int OnQuitting(std::function<void()> listener);
    static void RemoveQuitting(int token);
    /// Asks the frame loop to stop after the current frame and tears down the scenes.
    static void Quit();
    static bool isQuitting();
    static bool quitRequested();
    static void Reset();
};

}  // namespace engine
