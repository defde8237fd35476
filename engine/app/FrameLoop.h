#pragma once

#include <functional>

namespace engine {

/// Runs frames in the fixed order every subsystem relies on:
///   pending scene load; clock; input; web requests; pointer events; pre-update hooks;
///   Start, Update; tweens; routines; LateUpdate; end-of-frame routines; deferred destroys;
///   render hooks; input reset.
class FrameLoop {
public:
    enum class Stage { PreUpdate, Render };

    static void RunFrame(float seconds);
    /// A callback run every frame at `stage`; returns a token for RemoveHook.
    static int AddHook(Stage stage, std::function<void()> hook);
    static void RemoveHook(int token);

    /// Tears down every scene, routine, hook, input and clock state (tests, shutdown).
    static void Reset();
};

}  // namespace engine
