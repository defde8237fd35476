/*
 * Runs a python3 HTTPS server as a child process for a test and reads back the files it leaves.
 * The constructor makes a scratch folder, a key and a certificate, spawns the script and learns
 * its port through a pipe on the child's stdout. After that, results come from numbered files in
 * the folder's "out" directory, scanned afresh on every call, so each answer is a snapshot. The
 * destructor stops the child before deleting the folder.
 */
#include "tests/support/HttpsCollector.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Writes stem.key and stem.pem into `dir`. Both names go into a shell command unquoted, so they
// must hold no spaces or shell characters. -nodes leaves the key without a passphrase, so nothing
// prompts, and success is judged by the exit status alone.
bool MakeCertificate(const std::string& dir, const std::string& stem) {
    const std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
        dir + "/" + stem + ".key -out " + dir + "/" + stem + ".pem >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Each failure sets m_startError and returns with m_url still empty. The object counts as
// constructed even then, so the destructor still cleans up.
HttpsCollector::HttpsCollector(Options options) {
    char pattern[] = "/tmp/gh_collector.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        m_startError = "mkdtemp failed";
        return;
    }
    m_dir = pattern;
    if (!MakeCertificate(m_dir, "server")) {
        m_startError = "openssl could not make a certificate";
        return;
    }
    // The certificate is self-signed, so the one file serves as both the server's certificate and
    // the client's CA file.
    m_caFile = m_dir + "/server.pem";
    fs::create_directory(m_dir + "/out");

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_startError = "pipe failed";
        return;
    }
    const std::string script =
        std::string(GREENHEX_SOURCE_DIR) + "/tests/support/https_collector.py";
    std::vector<std::string> args = {"python3",
                                     script,
                                     "--cert",
                                     m_caFile,
                                     "--key",
                                     m_dir + "/server.key",
                                     "--out",
                                     m_dir + "/out",
                                     "--fail-every",
                                     std::to_string(options.failEvery),
                                     "--fail-limit",
                                     std::to_string(options.failLimit),
                                     "--hang-first",
                                     std::to_string(options.hangFirst),
                                     "--fail-percent",
                                     std::to_string(options.failPercent),
                                     "--answer-bytes",
                                     std::to_string(options.answerBytes),
                                     "--answer-delay-ms",
                                     std::to_string(options.answerDelayMs)};
    // These pointers refer into the strings of `args`, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or a child that dies early would never show as end of
    // file and the poll below would run to its timeout.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        m_startError = "cannot start python3";
        return;
    }
    // Stored before the port is known, so the destructor also stops a child that never reports
    // one.
    m_pid = pid;

    // The first line is the port; give the interpreter ten seconds to get there.
    std::string line;
    pollfd pfd{pipeFds[0], POLLIN, 0};
    // The line may arrive in pieces; the timeout starts anew for each one.
    while (line.find('\n') == std::string::npos && poll(&pfd, 1, 10000) > 0) {
        char buf[64];
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    // "43121\n" gives 43121; empty or non-numeric output gives 0 and counts as a failure.
    const int port = std::atoi(line.c_str());
    if (port <= 0) {
        m_startError = "collector did not report a port";
        return;
    }
    m_url = "https://127.0.0.1:" + std::to_string(port) + "/collect";
}

HttpsCollector::~HttpsCollector() {
    // The check matters: kill with -1 would signal every process this user may signal. waitpid
    // then reaps the child, so it has ended before its folder goes.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    if (!m_dir.empty()) {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
}

std::string HttpsCollector::MakeUntrustedCaFile() const {
    if (!MakeCertificate(m_dir, "other")) return {};
    return m_dir + "/other.pem";
}

// Keeps names of the form prefix, digits, suffix: "req_12.body" yields 12, while
// "req_12.body.type" fails the ".body" suffix. The length test drops "req_.body", so stoi never
// gets an empty string. The map orders by number, 2 before 10, whatever order the directory lists.
// A directory that cannot be opened gives an empty result.
std::vector<std::string> HttpsCollector::Read(const char* prefix, const char* suffix) const {
    std::map<int, std::string> byNumber;
    std::error_code ec;
    const std::string pre = prefix;
    const std::string suf = suffix;
    for (const auto& entry : fs::directory_iterator(m_dir + "/out", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(pre, 0) != 0 || name.size() <= pre.size() + suf.size() ||
            name.compare(name.size() - suf.size(), suf.size(), suf) != 0)
            continue;
        const std::string digits = name.substr(pre.size(), name.size() - pre.size() - suf.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        byNumber[std::stoi(digits)] = ReadWhole(entry.path());
    }
    std::vector<std::string> out;
    for (auto& [n, text] : byNumber)
        out.push_back(std::move(text));
    return out;
}

std::vector<std::string> HttpsCollector::Bodies() const {
    return Read("req_", ".body");
}

std::vector<std::string> HttpsCollector::ContentTypes() const {
    return Read("req_", ".body.type");
}

int HttpsCollector::FailedCount() const {
    return static_cast<int>(Read("fail_", ".body").size());
}

}  // namespace testing_support
