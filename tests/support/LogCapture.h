/*
 * Collects engine log messages for a test through a subscription held for the object's lifetime.
 * One list keeps them in arrival order, and the level methods copy matching texts out of it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

/// Records every engine log message while alive.
class LogCapture {
public:
    // The callback holds this object's address, so the object must stay in place; a copy would
    // also unsubscribe the same token twice.
    LogCapture() {
        m_token =
            engine::Log::Subscribe([this](const engine::LogMessage& m) { messages.push_back(m); });
    }
    ~LogCapture() { engine::Log::Unsubscribe(m_token); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Texts of the messages of one level, in order.
    std::vector<std::string> Texts(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (m.level == level) out.push_back(m.text);
        return out;
    }
    std::vector<std::string> Errors() const { return Texts(engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(engine::LogLevel::Warning); }
    std::vector<std::string> Infos() const { return Texts(engine::LogLevel::Info); }

    std::vector<engine::LogMessage> messages;

private:
    int m_token = 0;
};

}  // namespace testing_support
