// tools/check-includes.py on a small tree of its own: a clean tree passes, and each kind of
// boundary crossing fails with a line that names the file and the way out. (The project's
// own tree is checked by the CTest test IncludeBoundaries.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::TempDir;

// Creates missing parent folders first, since ofstream does not. Opening truncates, so writing a
// path a second time replaces the file, which the cases below use to swap in another modules.txt.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// core below render; game's base folder below its hex map, and a root above both.
void WriteTree(const fs::path& root) {
    // Names before the bar are public dependencies, which headers may include too; names after it
    // are private, for source files only. Here render has core as public and nothing private.
    Write(root / "engine/modules.txt", "core:\nrender: core | \n");
    Write(root / "engine/core/Math.h", "#pragma once\n");
    Write(root / "engine/render/Mesh.h", "#include \"engine/core/Math.h\"\n");
    Write(root / "engine/render/Mesh.cpp", "#include \"engine/render/Mesh.h\"\n");
    // The first line gives Boot.cpp to the module root although it lies in base's folder. That is
    // why its include of map passes while base declares no dependency.
    Write(root / "game/modules.txt", "root = base/Boot.cpp\nbase:\nmap: base\nroot: | base map\n");
    Write(root / "game/base/Boot.cpp", "#include \"game/map/Map.h\"\n");
    // Clock.h is not written here, yet the tree must pass: the include is judged by its path, not
    // by whether the file exists.
    Write(root / "game/map/Map.h", "#include \"game/base/Clock.h\"\n#include <vector>\n");
    // Game code may include engine code without declaring it in game/modules.txt; only the
    // opposite direction is refused.
    Write(root / "game/map/Map.cpp", "#include \"engine/render/Mesh.h\"\n");
}

struct Result {
    int status;
    std::string err;
};

// Runs the checkout's script but points it at the temporary tree with --root. If Wait yields no
// status, the result is -1, which matches neither the 0 nor the 1 the tests expect.
Result Check(const fs::path& root) {
    ChildProcess check({"/usr/bin/env", "python3",
                        std::string(GREENHEX_SOURCE_DIR) + "/tools/check-includes.py", "--root",
                        root.string()});
    const std::optional<int> status = check.Wait(20000);
    return {status.value_or(-1), check.Err()};
}

TEST(CheckIncludes, ACleanTreePasses) {
    TempDir dir;
    WriteTree(dir.path());
    const Result r = Check(dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// Each case puts one file on top of the clean tree. An empty expected text means the tree must
// still pass; otherwise it is a fragment to be found in the error output, so other messages may
// appear beside it.
TEST(CheckIncludes, EachCrossingFailsWithItsFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"engine/core/Log.cpp", "#include \"engine/render/Mesh.h\"\n",
         "engine/core/Log.cpp:1: engine/core includes \"engine/render/Mesh.h\" but does not "
         "declare render"},
        {"engine/render/Camera.h", "#pragma once\n#include \"engine/core/Math.h\"\n",
         ""},  // a public dependency in a header is fine
        {"engine/core/Bad.h", "#include \"game/map/Map.h\"\n",
         "engine/core/Bad.h:1: engine code includes game code \"game/map/Map.h\""},
        {"engine/nav/Agent.cpp", "#include \"engine/core/Math.h\"\n",
         "engine/nav is not declared in engine/modules.txt"},
        {"engine/render/Up.cpp", "#include \"../core/Math.h\"\n", "climbs out of its folder"},
        {"game/base/Clock.h", "#include \"game/map/Map.h\"\n",
         "game/base/Clock.h:1: game/base includes \"game/map/Map.h\" but does not declare map"},
        {"engine/modules.txt", "core: render\nrender: core\n",
         "engine/modules.txt: cycle core -> render -> core"},
        {"game/modules.txt", "root = base/Boot.cpp\nbase: | map\nmap: base\nroot: | base map\n",
         "game/modules.txt: cycle base -> map -> base"},
        {"game/modules.txt", "base:\nmap: base sea\n", "map depends on unknown module sea"},
        {"game/modules.txt", "root = base/Gone.cpp\nbase:\nmap: base\nroot: base map\n",
         "game/base/Gone.cpp given to root does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(": ") + c.text);
        // Made anew inside the loop, so one case's broken file cannot affect the next.
        TempDir dir;
        WriteTree(dir.path());
        Write(dir / c.file, c.text);
        const Result r = Check(dir.path());
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        }
    }
}

TEST(CheckIncludes, AHeaderMayNotIncludeAPrivateDependency) {
    TempDir dir;
    WriteTree(dir.path());
    Write(dir / "game/modules.txt", "root = base/Boot.cpp\nbase:\nmap: | base\nroot: | base map\n");
    const Result r = Check(dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("game/map/Map.h:1: header includes \"game/base/Clock.h\", a private "
                         "dependency of game/map; make it public in game/modules.txt"),
              std::string::npos)
        << r.err;
}

}  // namespace
