#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception, Assert };

std::string_view LogLevelName(LogLevel level);

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string stack;  // empty unless the sender had one
};

/// The engine log: every message goes to every subscriber, in subscription order.
/// Main thread only, except on a thread that holds its messages (LogHold). With no
/// subscriber, messages go to stderr.
class Log {
public:
    using Subscriber = std::function<void(const LogMessage&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text, std::string_view stack = {});

    /// Returns a token for Unsubscribe. A subscriber added while a message is being
    /// delivered first hears the next message.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int token);
    static void UnsubscribeAll();
};

/// While alive, messages written on the thread that made it are kept here instead of being
/// delivered, so work on a helper thread can log; the main thread then delivers them in
/// the order they were written. Holds nest: the inner one keeps the messages.
class LogHold {
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    /// The messages kept so far, leaving none.
    std::vector<LogMessage> Take() { return std::move(m_messages); }
    /// Sends kept messages on as Log::Write would have (main thread).
    static void Deliver(const std::vector<LogMessage>& messages);

private:
    friend class Log;
    std::vector<LogMessage> m_messages;
    LogHold* m_outer;
};

}  // namespace engine
