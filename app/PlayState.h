#pragma once

#include <chrono>
#include <string>

namespace engine {
class Window;
}

namespace app {

/// `greenhex play --state FILE`: the game's state written to FILE while it plays, for
/// scripts that drive the window from outside (docs/runner.md). Each write replaces the
/// file whole (written beside it, then renamed), so a reader never sees half of one.
class PlayStateWriter {
public:
    explicit PlayStateWriter(std::string file) : m_file(std::move(file)) {}

    /// Writes the state if `interval` has passed since the last write (and always the
    /// first time); false with `error` set when the file cannot be written.
    bool MaybeWrite(const engine::Window& window, std::string& error,
                    std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    /// Writes it now.
    bool Write(const engine::Window& window, std::string& error);

private:
    std::string m_file;
    std::chrono::steady_clock::time_point m_last{};
    bool m_written = false;
};

/// One line of the state: {"dump":{... as a runner dump ...},"view":{"window":[w,h],
/// "cells":[{"pos":[x,y],"at":[px,py]}, ...]}}, where "at" is the window point (in the
/// window system's units, (0, 0) at the top left) of the centre of each map cell in view.
std::string PlayStateLine(const engine::Window& window);

}  // namespace app
