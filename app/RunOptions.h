#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/Commands.h"
#include "engine/core/Math.h"

namespace app {

/// The command line of `greenhex run` (and of `play`, which shares the package options).
struct RunOptions {
    std::string script;
    std::string package;  // empty: the built-in default package
    std::string scene;    // empty: the package's start scene
    std::string dataDir;  // empty: a fresh temporary folder, removed at the end
    uint64_t seed = 1;
    std::optional<engine::Int2> screen;
    bool render = false;
    /// Set by `play` when it drives a window itself: the session installs no renderer.
    bool window = false;
    std::string logEndpoint;
    std::string logCa;
};

/// Parses the options; false with a message on `err` when they are bad.
bool ParseRunOptions(const Args& args, RunOptions& options, std::ostream& err);

}  // namespace app
