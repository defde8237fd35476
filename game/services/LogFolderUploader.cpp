#include "game/services/LogFolderUploader.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "game/services/CFileUtil.h"
#include "game/services/LogFileWriter.h"

namespace TovoGame {
namespace {

namespace fs = std::filesystem;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LogFolderUploader::LogFolderUploader(LogFileWriter& files, LogUploadSettings settings,
                                     std::function<double()> now)
    : m_files(files), m_settings(std::move(settings)), m_now(std::move(now)) {
    m_upload_result.reserve(5120);
}

LogFolderUploader::~LogFolderUploader() {
    Clear();
}

void LogFolderUploader::Clear() {
    if (m_request) m_request->Abort();
    m_request.reset();
}

std::optional<double> LogFolderUploader::BeginPass() {
    // A pass begun by a component that has since gone away carries on.
    if (m_request) return std::nullopt;
    const std::string& folder = m_files.Folder();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return m_settings.uploadIdleInterval;

    std::vector<fs::path> files;
    try {
        // Accepted, then the process ended before deleting them.
        for (const fs::path& sent :
             engine::Files::List(folder, LogFileWriter::LOGFILE_PATTERN_SENT))
            game::CFileUtil::DeleteFile(sent.string());
        files = engine::Files::List(folder, LogFileWriter::LOGFILE_PATTERN);
        if (static_cast<int>(files.size()) > kMaxFiles) {
            for (std::size_t i = 1; i < files.size(); ++i)
                game::CFileUtil::DeleteFile(files[i].string());
            return m_settings.uploadInterval;
        }
        if (files.empty()) {
            for (const fs::path& tmp :
                 engine::Files::List(folder, LogFileWriter::LOGFILE_PATTERN_TMP))
                m_files.FinishTmpLogFile(tmp.string());
            return m_settings.uploadInterval;
        }
    } catch (const fs::filesystem_error& e) {
        engine::Log::Error(std::string("[LogManager] cannot read the log folder: ") + e.what());
        return m_settings.uploadInterval;
    }
    // Without an endpoint the file waits for one.
    if (!IsHttpsUrl(m_settings.endpoint)) return m_settings.uploadInterval;

    m_file = files.front().string();
    const std::string text = game::CFileUtil::LoadFile(m_file);
    m_upload_result.clear();
    m_upload_result += '[';
    m_upload_result.append(text, 0, text.empty() ? 0 : text.size() - 1);
    m_upload_result += ']';
    m_postedAt = m_now ? m_now() : SteadySeconds();
    m_timedOut = false;
    m_request = engine::WebRequest::Post(m_settings.endpoint, m_upload_result,
                                         {m_settings.caFile, 0, true, m_settings.answerLimit});
    return std::nullopt;
}

std::optional<double> LogFolderUploader::Poll() {
    if (!m_request) return m_settings.uploadInterval;
    if (m_timedOut) {
        // The file stays for a later pass; the stale request is of no further use.
        Clear();
        return m_settings.uploadIdleInterval;
    }
    if (!m_request->IsDone()) {
        const double now = m_now ? m_now() : SteadySeconds();
        if (now - m_postedAt > m_settings.timeout) m_timedOut = true;
        return std::nullopt;
    }
    // Only an answer of the server with a 2xx status is a delivery.
    const bool ok = Delivered(*m_request);
    m_request.reset();
    if (ok) {
        engine::Log::Info("upload log file: " + m_file);
        // Marked first: a file that cannot be deleted is still never sent again.
        std::error_code ec;
        const std::string sent =
            m_file.substr(0, m_file.size() - std::strlen(LogFileWriter::LOGFILE_SUFFIX)) +
            LogFileWriter::LOGFILE_SUFFIX_SENT;
        fs::rename(m_file, sent, ec);
        game::CFileUtil::DeleteFile(ec ? m_file : sent);
    }
    return m_settings.uploadInterval;
}

}  // namespace TovoGame
