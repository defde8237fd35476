#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception, Assert };

std::string_view LogLevelName(LogLevel level);

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string stack;  // empty unless the sender had one
};

/// The engine log: every message goes to every subscriber, in subscription order.
/// Main thread only. With no subscriber, messages go to stderr.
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

}  // namespace engine
