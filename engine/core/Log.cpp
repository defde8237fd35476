/*
 * Log::Write is the single path for all messages. It hands a message to the calling thread's
 * innermost LogHold if there is one, otherwise to the shared subscriber list, or to stderr when
 * that list is empty. Deliver feeds held messages back through the same path.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct Entry {
    int token;
    Log::Subscriber subscriber;
};

// Built on first use, so static initialisers elsewhere can subscribe whatever the initialisation
// order.
std::vector<Entry>& Subscribers() {
    static std::vector<Entry> subscribers;
    return subscribers;
}

int g_nextToken = 1;

// Innermost hold of this thread; outer ones are chained through m_outer.
thread_local LogHold* t_hold = nullptr;

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
        case LogLevel::Assert:
            return "assert";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view stack) {
    LogMessage message{level, std::string(text), std::string(stack)};
    // Tested before the subscriber list is touched, which is what lets a holding helper thread
    // log.
    if (t_hold != nullptr) {
        t_hold->m_messages.push_back(std::move(message));
        return;
    }
    auto& subscribers = Subscribers();
    if (subscribers.empty()) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
        return;
    }
    // Copy first: a subscriber may subscribe or unsubscribe while it is called.
    const std::vector<Entry> snapshot = subscribers;
    // A subscriber removed during this loop still receives the current message from the snapshot.
    for (const Entry& entry : snapshot)
        entry.subscriber(message);
}

int Log::Subscribe(Subscriber subscriber) {
    const int token = g_nextToken++;
    Subscribers().push_back({token, std::move(subscriber)});
    return token;
}

void Log::Unsubscribe(int token) {
    auto& subscribers = Subscribers();
    std::erase_if(subscribers, [token](const Entry& e) { return e.token == token; });
}

void Log::UnsubscribeAll() {
    Subscribers().clear();
}

LogHold::LogHold() : m_outer(t_hold) {
    t_hold = this;
}

// Holds must end in reverse order of creation, on their own thread. Messages not taken are
// dropped.
LogHold::~LogHold() {
    t_hold = m_outer;
}

// If the calling thread has a hold itself, the messages land in that hold.
void LogHold::Deliver(const std::vector<LogMessage>& messages) {
    for (const LogMessage& m : messages)
        Log::Write(m.level, m.text, m.stack);
}

}  // namespace engine
