#pragma once

#include <ostream>
#include <vector>

#include "app/JsonOut.h"
#include "engine/core/Log.h"

namespace app {

/// Collects the engine log while alive, for tools that print it as JSON Lines.
class LogLines {
public:
    LogLines() {
        m_token =
            engine::Log::Subscribe([this](const engine::LogMessage& m) { messages.push_back(m); });
    }
    ~LogLines() { engine::Log::Unsubscribe(m_token); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    /// One `{"log":{"level":...,"text":...}}` line per message.
    void Print(std::ostream& out) const {
        for (const auto& m : messages) {
            JsonOut o;
            o.BeginObject().Key("log").BeginObject();
            o.Key("level").String(engine::LogLevelName(m.level)).Key("text").String(m.text);
            o.EndObject().EndObject();
            out << o.Text() << "\n";
        }
    }

    std::vector<engine::LogMessage> messages;

private:
    int m_token = 0;
};

}  // namespace app
