/*
 * Writes accepted engine log messages to a local file from Start until Close. Start subscribes
 * only once the file is open, and Close undoes the subscriptions before it closes the file. Close
 * is reached from quitting, OnDestroy and the destructor, so it must stay repeatable.
 */
#include "game/services/global/LogManager.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace game {
namespace {
constexpr const char* kWriteErrorLabel = "[LogManager] outlog write error";
}  // namespace

LogManager::~LogManager() {
    Close();
}

void LogManager::Start() {
    const std::filesystem::path dir = engine::Paths::PersistentDataPath();
    WriteFilePath = (dir / "outlog.txt").string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Mode "wb" empties an existing file, so a start discards the previous log. A failure to
    // create the folder is ignored above and shows up here as a failed open.
    fs = std::fopen(WriteFilePath.c_str(), "wb");
    if (fs == nullptr) {
        engine::Log::Error(std::string(kWriteErrorLabel) + ":" + std::strerror(errno));
        return;
    }
    // Both callbacks capture this, so their tokens must be released before the component is gone.
    m_logToken = engine::Log::Subscribe([this](const engine::LogMessage& m) { OnMessage(m); });
    m_quitToken = engine::Application::OnQuitting([this] { Close(); });
}

void LogManager::OnDestroy() {
    Close();
}

void LogManager::OnMessage(const engine::LogMessage& message) {
    if (fs == nullptr || m_reporting) return;
    std::string line;
    switch (message.level) {
        case engine::LogLevel::Error:
        case engine::LogLevel::Info:
            line = message.text + "\n";
            break;
        case engine::LogLevel::Exception:
            line = message.text + "\n" + message.stack + "\n";
            break;
        case engine::LogLevel::Warning:
        case engine::LogLevel::Assert:
            return;
    }
    // Flushed at once: this file is what is left to read after a crash.
    if (std::fwrite(line.data(), 1, line.size(), fs) != line.size() || std::fflush(fs) != 0) {
        // Saved first, because the calls below may change errno.
        const int err = errno;
        std::clearerr(fs);
        m_reporting = true;
        engine::Log::Error(std::string(kWriteErrorLabel) + ":" + std::strerror(err));
        m_reporting = false;
    }
}

void LogManager::Close() {
    if (m_logToken != 0) engine::Log::Unsubscribe(m_logToken);
    if (m_quitToken != 0) engine::Application::RemoveQuitting(m_quitToken);
    // Zero marks "not subscribed"; with fs null as well, a second Close does nothing.
    m_logToken = m_quitToken = 0;
    if (fs != nullptr) {
        std::fflush(fs);
        std::fclose(fs);
        fs = nullptr;
    }
}

}  // namespace game
