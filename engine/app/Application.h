#pragma once

#include <functional>

namespace engine {

/// Process-level notifications.
class Application {
public:
    /// Called once when the application starts to quit, before scenes are torn down.
    static int OnQuitting(std::function<void()> listener);
    static void RemoveQuitting(int token);
    /// Tells the quitting listeners, then the frame loop ends: the current frame runs to its
    /// end, the scenes are torn down (OnDisable, OnDestroy), and later frames do not run.
    static void Quit();
    static bool isQuitting();
    static bool quitRequested();
    static void Reset();
};

}  // namespace engine
