/*
 * Appends log records to a temporary file and renames it once it is full. SaveLog picks the file
 * and hands the record to AddSaveLog, which keeps the stream open between calls.
 * m_cur_logfile_name is the file chosen for records and m_save_file_name the one the stream has
 * open; FinishTmpLogFile clears only the second.
 */
#include "game/services/LogFileWriter.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/services/CFileUtil.h"

namespace TovoGame {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;

}  // namespace

std::int64_t LogFileWriter::LocalTicks() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const std::int64_t ticks = duration_cast<nanoseconds>(sinceEpoch).count() / 100;
    const std::time_t seconds = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the offset from UTC in seconds, at 10,000,000 ticks each: UTC+1 adds 3600 s, or
    // 36,000,000,000 ticks.
    return kTicksAtUnixEpoch + ticks + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000;
}

std::string LogFileWriter::GetTmpLogFileName(std::int64_t time) const {
    if (time == -1) time = LocalTicks();
    return m_folder + "/" + LOGFILE_PREFIX + std::to_string(time) + LOGFILE_SUFFIX_TMP;
}

void LogFileWriter::FinishTmpLogFile(const std::string& filename) {
    std::error_code ec;
    if (!fs::exists(filename, ec)) return;
    // The stream is closed before the rename, and the cleared name makes the next AddSaveLog open
    // a file again.
    if (filename == m_save_file_name) {
        engine::Log::Error("end save log :" + filename);
        m_writer.close();
        m_save_file_name.clear();
    }
    std::string finished = filename;
    const std::size_t at = finished.rfind(LOGFILE_SUFFIX_TMP);
    if (at == std::string::npos) return;
    finished.replace(at, std::strlen(LOGFILE_SUFFIX_TMP), LOGFILE_SUFFIX);
    fs::rename(filename, finished, ec);
    if (ec) engine::Log::Error("FinishTmpLogFile Error: " + ec.message());
}

void LogFileWriter::SaveLog(const std::string& log, int& logCount) {
    game::CFileUtil::CreateDirectory(m_folder);
    std::error_code ec;
    const std::int64_t ticks = LocalTicks();
    if (ticks <= 0 || logCount < 1) return;
    // If the caller adds one per record, record 101 finishes the file and becomes record 1 of the
    // next.
    if (logCount > SAVE_COUNT) {
        FinishTmpLogFile(m_cur_logfile_name);
        logCount = 1;
    }
    // After a successful rename the old name no longer exists, which is what makes a new one be
    // chosen here.
    if (m_cur_logfile_name.empty() || !fs::exists(m_cur_logfile_name, ec))
        m_cur_logfile_name = GetTmpLogFileName(ticks);
    save_log_data = log;
    save_log_data += ',';
    AddSaveLog(m_cur_logfile_name, save_log_data);
}

void LogFileWriter::AddSaveLog(const std::string& file_name, const std::string& log) {
    if (file_name != m_save_file_name) {
        m_writer.close();
        m_writer.clear();
        // Opening truncates, so it happens only when the name changes; later records for the same
        // file are appended through the open stream.
        m_writer.open(file_name, std::ios::binary | std::ios::trunc);
        if (!m_writer) {
            // Left empty so that the next record tries to open the file again.
            m_save_file_name.clear();
            engine::Log::Error(std::string("AddSaveLog Error: ") + std::strerror(errno));
            return;
        }
        m_save_file_name = file_name;
    }
    m_writer << log;
    m_writer.flush();
    if (!m_writer) engine::Log::Error(std::string("AddSaveLog Error: ") + std::strerror(errno));
}

}  // namespace TovoGame
