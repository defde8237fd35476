#include "game/services/LogAutomation.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/json/Printer.h"
#include "game/services/LogManager.h"
#include "game/services/Stat.h"

namespace TovoGame {
namespace {

// The statistics listener that prints stat lines; it goes with the statistics state at a
// reset, and its token with it.
struct StatLines {
    int token = 0;
};

int& StatToken() {
    return engine::EngineContext::Part<StatLines>(engine::ResetStage::Game,
                                                  engine::PartLife::UntilReset)
        .token;
}

}  // namespace

bool LogAutomation::ApplyOverrides(const std::string& endpoint, const std::string& caFile) {
    // Checked before anything is stored, so a refused endpoint leaves the CA file unchanged too.
    if (!endpoint.empty() && !IsHttpsUrl(endpoint)) return false;
    LogUploadSettings settings = LogManager::UploadSettings();
    if (!endpoint.empty()) settings.endpoint = endpoint;
    if (!caFile.empty()) settings.caFile = caFile;
    LogManager::SetUploadSettings(std::move(settings));
    return true;
}

bool LogAutomation::UploadsPending() {
    // Records queued without an https endpoint do not count, or a caller waiting for false might
    // never get it.
    if (!IsHttpsUrl(LogManager::UploadSettings().endpoint)) return false;
    const LogSendQueue::Counters c = LogManager::Counters();
    return c.queued > 0 || c.inFlight > 0;
}

void LogAutomation::StartStatLines(std::function<void(const std::string& line)> print) {
    StopStatLines();
    StatToken() = Stat::AddListener(
        [print = std::move(print)](std::string_view name, std::optional<std::string_view> param) {
            print(StatLine(engine::Time::frameCount(), name, param));
        });
}

void LogAutomation::StopStatLines() {
    auto* lines = engine::EngineContext::Existing<StatLines>();
    if (!lines || lines->token == 0) return;
    Stat::RemoveListener(lines->token);
    lines->token = 0;
}

std::string LogAutomation::StatLine(long long frame, std::string_view event,
                                    std::optional<std::string_view> param) {
    using engine::json::Node;
    const auto stat = Node::NewTable();
    stat->Set("frame", static_cast<int64_t>(frame));
    stat->Set("event", event);
    stat->Set("param", param ? engine::json::NodePtr(*param) : Node::NewNull());
    const auto line = Node::NewTable();
    line->Set("stat", stat);
    // When the printer gives no text the line is null, which is still valid JSON.
    return engine::json::Printer().String(*line).value_or("null");
}

engine::json::NodePtr LogAutomation::UploadsSection() {
    const LogSendQueue::Counters c = LogManager::Counters();
    const auto section = engine::json::Node::NewTable();
    section->Set("queued", static_cast<int64_t>(c.queued));
    section->Set("inFlight", static_cast<int64_t>(c.inFlight));
    section->Set("sent", static_cast<int64_t>(c.sent));
    section->Set("failed", static_cast<int64_t>(c.failed));
    return section;
}

}  // namespace TovoGame
