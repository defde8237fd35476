#pragma once

#include <functional>

namespace engine {

/// Runs frames in the fixed order every subsystem relies on:
///   pending scene loads; clock; input; web requests; Start; pointer events; pre-update
///   hooks; Start (of what joined since), Update; tweens; routines; LateUpdate; end-of-frame
///   routines; deferred destroys; render hooks; input reset.
class FrameLoop {
public:
    enum class Stage { PreUpdate, Render };

    /// Runs one frame; false, running nothing, once Application::Quit was asked. The
    /// frame in which Quit is asked runs to its end and then tears the scenes down. A stop
    /// signal (StopSignals) asks Quit before the frame.
    static bool RunFrame(float seconds);
    /// A callback run every frame at `stage`; returns a token for RemoveHook. An exception
    /// from a hook is logged and the frame goes on.
    static int AddHook(Stage stage, std::function<void()> hook);
    static void RemoveHook(int token);

    /// Tears down every scene, routine, hook, input and clock state (tests, shutdown):
    /// every reset registered with the engine context, in its fixed order.
    static void Reset();
};

}  // namespace engine
