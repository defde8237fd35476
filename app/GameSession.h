#pragma once

#include <iosfwd>
#include <string>

#include "app/RunOptions.h"

namespace app {

/// Everything a run of the game sets up and tears down: seed, screen, package, data
/// folder, and the first scene.
class GameSession {
public:
    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    /// False with a message on `err` when the package or the scene cannot be had.
    bool Begin(const RunOptions& options, std::ostream& err);
    /// The frame time of headless runs, in seconds.
    float frameTime = 1.0f / 60.0f;

private:
    void End();
    std::string m_tempDataDir;
    bool m_begun = false;
};

}  // namespace app
