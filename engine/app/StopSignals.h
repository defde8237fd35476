#pragma once

namespace engine {

/// SIGTERM and SIGINT as a request to stop in order: the first one is noted, and the frame
/// loop asks Application::Quit at the start of the next frame (the main loop too, between
/// its frames); a second one ends the process at once, with status 128 + the signal.
class StopSignals {
public:
    /// Installs the handlers and forgets any earlier signal; a signal ignored when the
    /// process started stays ignored. Restore puts back the handlers that were there before
    /// and forgets the signal.
    static void Install();
    static void Restore();
    /// The signal received since Install (SIGTERM, SIGINT), 0 when none.
    [[nodiscard]] static int Requested();
    /// "SIGTERM", "SIGINT".
    [[nodiscard]] static const char* Name(int signal);

    /// Install for the life of the object.
    class Scope {
    public:
        Scope() { Install(); }
        ~Scope() { Restore(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace engine
