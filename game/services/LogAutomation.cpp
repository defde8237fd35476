#include "game/services/LogAutomation.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "game/frame/ProcessState.h"
#include "game/services/LogManager.h"
#include "game/services/Stat.h"

namespace TovoGame {
namespace {

int g_statToken = 0;

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

void LogAutomation::ApplyOverrides(const std::string& endpoint, const std::string& caFile) {
    LogUploadSettings settings = LogManager::UploadSettings();
    if (!endpoint.empty()) settings.endpoint = endpoint;
    if (!caFile.empty()) settings.caFile = caFile;
    LogManager::SetUploadSettings(std::move(settings));
}

void LogAutomation::StartStatLines(std::function<void(const std::string& line)> print) {
    StopStatLines();
    g_statToken = Stat::AddListener(
        [print = std::move(print)](std::string_view name, std::optional<std::string_view> param) {
            print(StatLine(engine::Time::frameCount(), name, param));
        });
    game::ProcessState::OnReset([] { g_statToken = 0; });
}

void LogAutomation::StopStatLines() {
    if (g_statToken != 0) Stat::RemoveListener(g_statToken);
    g_statToken = 0;
}

std::string LogAutomation::StatLine(long long frame, std::string_view event,
                                    std::optional<std::string_view> param) {
    std::string line = "{\"stat\":{\"frame\":" + std::to_string(frame) + ",\"event\":";
    AppendJsonString(line, event);
    line += ",\"param\":";
    if (param)
        AppendJsonString(line, *param);
    else
        line += "null";
    line += "}}";
    return line;
}

std::string LogAutomation::UploadsSection() {
    const LogSendQueue::Counters c = LogManager::Counters();
    return "{\"queued\":" + std::to_string(c.queued) +
           ",\"inFlight\":" + std::to_string(c.inFlight) + ",\"sent\":" + std::to_string(c.sent) +
           ",\"failed\":" + std::to_string(c.failed) + "}";
}

}  // namespace TovoGame
