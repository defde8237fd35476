#pragma once

#include <functional>

namespace game {

/// Process-wide state that tests reset between cases. Managers live for the process in
/// the game; only tests and the runner's teardown ever call Reset.
class ProcessState {
public:
    /// Registers an undo step; Reset runs them newest first.
    static void OnReset(std::function<void()> undo);
    static void Reset();
};

}  // namespace game
