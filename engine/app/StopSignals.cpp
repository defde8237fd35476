#include "engine/app/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace engine {
namespace {

std::atomic<int> g_signal{0};
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};
bool g_installed = false;

static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void OnSignal(int signal) {
    // A second request is not waited on: the queue file holds what a kill would lose.
    if (g_signal.exchange(signal) != 0) _exit(128 + signal);
}

}  // namespace

void StopSignals::Install() {
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (!g_installed) {
        sigaction(SIGTERM, nullptr, &g_previousTerm);
        sigaction(SIGINT, nullptr, &g_previousInt);
    }
    // A signal the starter chose to ignore (SIGINT of a background job) stays ignored.
    if (g_previousTerm.sa_handler != SIG_IGN) sigaction(SIGTERM, &action, nullptr);
    if (g_previousInt.sa_handler != SIG_IGN) sigaction(SIGINT, &action, nullptr);
    g_installed = true;
}

void StopSignals::Restore() {
    if (!g_installed) return;
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    g_installed = false;
    g_signal = 0;
}

int StopSignals::Requested() {
    return g_signal.load();
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace engine
