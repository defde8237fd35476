/*
 * Runs short scripts through app::Main, in this process, on the repository's content package and
 * checks what `--render` adds: the render section of a dump and the screenshot file. RunScript
 * returns the status with both output streams, and DumpLines cuts the output down to its dump
 * lines for comparison as text. Where the error stream reports a `--render:` problem, the checks
 * that need a renderer are skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "engine/render/Sprite.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

RunResult RunScript(const testing_support::TempDir& dir, const std::string& script,
                    std::vector<std::string> extra) {
    const fs::path file = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before app::Main opens it. A second call with the same dir overwrites the first script.
    std::ofstream(file) << script;
    app::Args args = {"run",
                      "--script",
                      file.string(),
                      "--package",
                      (fs::path(GREENHEX_SOURCE_DIR) / "content").string(),
                      "--scene",
                      "Art/Scenes/ArtPreview"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    const int status = app::Main(args, out, err);
    return {status, out.str(), err.str()};
}

std::string DumpLines(const std::string& out) {
    std::istringstream in(out);
    std::string kept;
    // getline drops the newline, so it is put back; rfind from position 0 matches only at the
    // start of the line.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"dump\":", 0) == 0) kept += line + "\n";
    return kept;
}

// The art preview scene: fourteen cells in four ground materials, buildings, props,
// masks and clouds (materials that differ only in colour share a call). The figures are the
// renderer's and the same on every machine; only cpuMs is left out of the comparison.
TEST(RenderRun, ScreenshotAndRenderFiguresWithRender) {
    testing_support::TempDir dir;
    const std::string shot = (dir / "shot.png").string();
    const RunResult r = RunScript(dir, "frames 2\nscreenshot " + shot + "\ndump render\n",
                                  {"--render", "--screen", "320", "180"});
    // Both conditions must hold, so a failure for another reason still reaches the assertion
    // below.
    if (r.status != 0 && r.err.find("--render:") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dump = DumpLines(r.out);
    // The text is compared up to cpuMs, so a key printed after it goes unchecked. Frame 2 at 1/60
    // s a frame gives the time 0.033.
    EXPECT_EQ(dump.substr(0, dump.find("\"cpuMs\"")),
              "{\"dump\":{\"frame\":2,\"time\":0.033,\"render\":{\"drawCalls\":5,\"triangles\":"
              "1553,\"textures\":0,")
        << dump;
    std::ifstream png(shot, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    int w = 0, h = 0;
    ASSERT_TRUE(engine::Sprites::ReadPngSize(bytes, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
}

TEST(RenderRun, NoRenderSectionAndNoScreenshotWithoutRender) {
    testing_support::TempDir dir;
    // The section is asked for by name and through a bare dump; without a renderer both leave it
    // out and the run still succeeds.
    RunResult r = RunScript(dir, "frames 1\ndump render\ndump\n", {});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("\"render\""), std::string::npos) << r.out;
    r = RunScript(dir, "screenshot x.png\n", {});
    EXPECT_EQ(r.status, 2);
    // The 1 is the script line that holds the command.
    EXPECT_NE(r.err.find(":1: screenshot needs a renderer: run with --render"), std::string::npos)
        << r.err;
    // An unwritable file is a script error too, not a crash.
    r = RunScript(dir, "screenshot /nonexistent/dir/x.png\n", {"--render"});
    // A plain condition instead of GTEST_SKIP, which would report the whole test as skipped
    // although the checks above have run.
    if (r.err.find("--render:") == std::string::npos) {
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("screenshot: cannot write /nonexistent/dir/x.png"), std::string::npos)
            << r.err;
    }
}

}  // namespace
