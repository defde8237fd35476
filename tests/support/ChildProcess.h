#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// A program run beside the test, its standard output and error read through pipes (kept
/// drained while the test waits, so the program never blocks on them).
class ChildProcess {
public:
    /// `args[0]` is the program.
    explicit ChildProcess(const std::vector<std::string>& args);
    /// Kills the program (SIGKILL) if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const { return m_pid > 0 || m_status; }
    /// Reads the output for `ms` milliseconds, or until `text` is in the standard output;
    /// true when it is.
    bool WaitForOutput(std::string_view text, int ms);
    /// Reads the output for `ms` milliseconds.
    void Drain(int ms);
    void Signal(int signal);
    /// Waits up to `ms` for the end: the exit status, 128 + N for a death by signal N;
    /// nothing when it still runs.
    std::optional<int> Wait(int ms);

    [[nodiscard]] const std::string& Out() const { return m_out; }
    [[nodiscard]] const std::string& Err() const { return m_err; }

private:
    bool Reap(bool block);

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    std::string m_out;
    std::string m_err;
    std::optional<int> m_status;
};

}  // namespace testing_support
