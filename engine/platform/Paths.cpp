/*
 * Keeps the process-wide folder choices in one State and derives the other folders from them. The
 * persistent and package folders are worked out on first read and then kept, so later changes of
 * environment or working directory have no effect until a setter or Reset runs. LibraryPath has
 * its own static, which Reset leaves alone.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
    std::optional<fs::path> persistent;
    std::optional<fs::path> package;
};

State& Current() {
    static State state;
    return state;
}

fs::path DefaultPersistent() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return fs::path(xdg) / "greenhex";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return fs::path(home) / ".local/share/greenhex";
    return fs::temp_directory_path() / "greenhex";
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the working directory stands in.
    if (ec) return fs::current_path();
    return exe.parent_path();
}

}  // namespace

fs::path Paths::PersistentDataPath() {
    State& s = Current();
    if (!s.persistent) s.persistent = DefaultPersistent();
    return *s.persistent;
}

void Paths::SetPersistentDataPath(fs::path dir) {
    Current().persistent = std::move(dir);
}

fs::path Paths::PackagePath() {
    State& s = Current();
    if (!s.package) s.package = fs::current_path() / "content";
    return *s.package;
}

void Paths::SetPackagePath(fs::path dir) {
    Current().package = std::move(dir);
}

fs::path Paths::StreamingAssetsPath() {
    return PackagePath() / "StreamingAssets";
}

fs::path Paths::LibraryPath() {
    // An executable in /opt/g/bin gives the parent /opt/g and so /opt/g/lib.
    static const fs::path dir = (ExecutableDir().parent_path() / "lib").lexically_normal();
    return dir;
}

void Paths::Reset() {
    Current() = State{};
}

}  // namespace engine
