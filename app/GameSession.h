#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/RunOptions.h"

namespace engine {
class Window;
}

namespace app {

/// Graph files report their faults on the lines of the offending keys.
void InstallGraphLines();

/// Everything a run of the game sets up and tears down: seed, screen, package, data
/// folder, and the first scene.
class GameSession {
public:
    GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    /// False with a message on `err` when the package or the scene cannot be had.
    bool Begin(const RunOptions& options, std::ostream& err);
    /// The frame time of headless runs, in seconds.
    float frameTime = 1.0f / 60.0f;
    /// With `--render`, the hidden offscreen window that frames are drawn in.
    engine::Window* window() const { return m_window.get(); }

private:
    void End();
    bool BeginRendering(const RunOptions& options, std::ostream& err);
    std::unique_ptr<engine::Window> m_window;
    int m_renderHook = 0;
    std::string m_tempDataDir;
    bool m_begun = false;
};

}  // namespace app
