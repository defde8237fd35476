/*
 * Starts a program with its standard output and error on two pipes and gathers what it writes in
 * two strings. WaitForOutput and Wait both read through Drain, so the pipes keep emptying while
 * the caller waits. Closed descriptors become -1, and Reap sets the process id to -1 once it has
 * stored the exit status, so these fields tell the other methods what is still open or running.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped to 0 because poll takes a negative timeout as "wait forever". Less than a whole
// millisecond left also counts as 0.
int MillisecondsLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    int out[2], err[2];
    // Close-on-exec keeps the original pipe ends out of the program; the copies dup2 makes below
    // lose the flag and stay open there.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, err[1], STDERR_FILENO);
    // The test program's own handlers are not the child's business.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all;
    sigemptyset(&all);
    posix_spawnattr_setsigmask(&attr, &all);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // posix_spawn does not search PATH, so the first argument must be a usable path.
    if (posix_spawn(&m_pid, argv[0], &files, &attr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    // The write ends must be closed here, or the reads would never see end of file after the
    // program exits.
    close(out[1]);
    close(err[1]);
    m_outFd = out[0];
    m_errFd = err[0];
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        Reap(true);
    }
    if (m_outFd >= 0) close(m_outFd);
    if (m_errFd >= 0) close(m_errFd);
}

bool ChildProcess::WaitForOutput(std::string_view text, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (m_out.find(text) != std::string::npos) return true;
        const int left = MillisecondsLeft(until);
        if (left == 0 || (m_outFd < 0 && m_errFd < 0)) return false;
        // Short slices let the loop look for the text at least about every 20 ms.
        Drain(std::min(left, 20));
    }
}

void ChildProcess::Drain(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    do {
        pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
        if (m_outFd < 0 && m_errFd < 0) return;
        // poll skips negative descriptors, so one stream can go on after the other has closed.
        if (poll(fds, 2, MillisecondsLeft(until)) <= 0) return;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            int& fd = i == 0 ? m_outFd : m_errFd;
            if (n <= 0) {
                close(fd);
                fd = -1;
            } else {
                (i == 0 ? m_out : m_err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    } while (MillisecondsLeft(until) > 0);
}

void ChildProcess::Signal(int signal) {
    if (m_pid > 0) kill(m_pid, signal);
}

bool ChildProcess::Reap(bool block) {
    int status = 0;
    const pid_t got = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    if (got != m_pid) return false;
    m_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    // Forgetting the id keeps Signal and the destructor from hitting an unrelated process that
    // later gets the same number.
    m_pid = -1;
    return true;
}

std::optional<int> ChildProcess::Wait(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (m_pid > 0 && !Reap(false)) {
        if (MillisecondsLeft(until) == 0) return std::nullopt;
        // With both pipes closed Drain returns at once, so a short sleep stops this loop from
        // spinning.
        if (m_outFd < 0 && m_errFd < 0)
            usleep(2000);
        else
            Drain(std::min(MillisecondsLeft(until), 10));
    }
    // What it wrote before it ended.
    const auto drained = Clock::now() + std::chrono::seconds(2);
    // The time limit matters when a descendant of the program still holds a pipe open.
    while ((m_outFd >= 0 || m_errFd >= 0) && MillisecondsLeft(drained) > 0)
        Drain(50);
    return m_status;
}

}  // namespace testing_support
