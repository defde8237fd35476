/*
 * Runs the built command-line tool's json command as a child process and compares its output and
 * exit status. Each test writes its inputs into the fixture's temporary directory and passes the
 * quoted paths to RunGreenhex. Status 0 means success, 1 an input that is invalid or cannot be
 * read, and 2 a wrong command line.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// The status is the exit code, or -1 if the command could not be started or did not exit normally.
struct Result {
    int status;
    std::string out;
};

// Runs the built greenhex with a shell command line; stdout and stderr together.
Result RunGreenhex(const std::string& args) {
    // The arguments reach the shell unquoted, so that a test can redirect stdin; paths have to
    // come quoted.
    const std::string cmd = std::string("'") + GREENHEX_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, {}};
    if (!p) return r;
    char buf[4096];
    size_t n;
    // Reads to the end before pclose, as a child still writing to a closed pipe would be killed.
    // Appending by count keeps zero bytes.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class CmdJson : public testing::Test {
protected:
    testing_support::TempDir m_temp;
    // Initialised from m_temp, which must therefore be declared first.
    const std::filesystem::path m_dir = m_temp.path();

    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the tool runs.
        std::ofstream(path, std::ios::binary) << bytes;
        return "'" + path.string() + "'";
    }
};

}  // namespace

TEST_F(CmdJson, PrintsValidInput) {
    const std::string file =
        Write("ok.json", "{ \"a\": 1, /* c */ \"b\": [1, 2.50, \"\xC3\xA9\"] }");
    EXPECT_EQ(RunGreenhex("json " + file).out, "{\"a\":1,\"b\":[1,2.5,\"\xC3\xA9\"]}\n");
    EXPECT_EQ(RunGreenhex("json --pretty " + file).out,
              "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2.5,\n\t\t\"\xC3\xA9\"\n\t]\n}\n");
    EXPECT_EQ(RunGreenhex("json --escape < " + file).out, "{\"a\":1,\"b\":[1,2.5,\"\\u00E9\"]}\n");
    const Result r = RunGreenhex("json " + file);
    EXPECT_EQ(r.status, 0);
}

TEST_F(CmdJson, ReadsTheBinaryForm) {
    // The length is explicit because the bytes contain zeros. The literal is split because the hex
    // escape would otherwise swallow the letter a as another digit.
    const std::string bin = Write("a.bin", std::string("\x0F\x01\x00\x00\x00\x0D\x01\x00\x00\x00"
                                                       "a\x0A",
                                                       12));
    const Result r = RunGreenhex("json --binary " + bin);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"a\":true}\n");
    const Result bad = RunGreenhex("json --binary " + Write("b.bin", "\x08"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("error: invalid binary JSON"), std::string::npos) << bad.out;
}

TEST_F(CmdJson, ReportsWhereTheTextIsWrong) {
    const Result r = RunGreenhex("json " + Write("bad.json", "{\n  \"a\": 1,\n}\n"));
    EXPECT_EQ(r.status, 1);
    // The position is that of the closing brace, where a member was expected, not of the comma
    // before it.
    EXPECT_EQ(r.out, (m_dir / "bad.json").string() +
                         ":3:1: error: invalid JSON: a member is missing (trailing comma?)\n");
    const Result missing = RunGreenhex("json " + (m_dir / "none.json").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("cannot read the file"), std::string::npos);
    EXPECT_EQ(RunGreenhex("json --frobnicate").status, 2);
    EXPECT_EQ(RunGreenhex("json a b").status, 2);
}
