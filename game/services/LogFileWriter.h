#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace TovoGame {

/// Writes saved log records into files of the log folder: "log_<ticks>.txt_tmp" while a
/// file is filled, renamed to ".txt" once finished, each record followed by ",".
class LogFileWriter {
public:
    static constexpr const char* LOGFILE_PREFIX = "log_";
    static constexpr const char* LOGFILE_SUFFIX = ".txt";
    static constexpr const char* LOGFILE_SUFFIX_TMP = ".txt_tmp";
    static constexpr const char* LOGFILE_PATTERN = "*.txt";
    static constexpr const char* LOGFILE_PATTERN_TMP = "*.txt_tmp";
    /// A finished file the collector accepted, marked so before it is deleted.
    static constexpr const char* LOGFILE_SUFFIX_SENT = ".txt_sent";
    static constexpr const char* LOGFILE_PATTERN_SENT = "*.txt_sent";
    static constexpr int SAVE_COUNT = 100;

    explicit LogFileWriter(std::string folder) : m_folder(std::move(folder)) {}

    [[nodiscard]] const std::string& Folder() const { return m_folder; }

    /// The folder + "/log_" + time + ".txt_tmp"; -1 stands for the current local time.
    [[nodiscard]] std::string GetTmpLogFileName(std::int64_t time) const;
    /// Renames an unfinished file to ".txt", closing the writer first if it writes there.
    void FinishTmpLogFile(const std::string& filename);
    /// Saves one record; `logCount` is the caller's count of records in the current file.
    void SaveLog(const std::string& log, int& logCount);
    void AddSaveLog(const std::string& file_name, const std::string& log);

    /// Local time in 100-nanosecond ticks since 0001-01-01.
    static std::int64_t LocalTicks();

private:
    std::string m_folder;
    std::string m_cur_logfile_name;
    std::string m_save_file_name;
    std::string save_log_data;
    std::ofstream m_writer;
};

}  // namespace TovoGame
