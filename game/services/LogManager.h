#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/services/LogRecordSources.h"
#include "game/services/LogRecordWriter.h"
#include "game/services/LogSendQueue.h"
#include "game/services/LogUploadSettings.h"

namespace TovoGame {

class LogFileWriter;
class LogFolderUploader;

enum class LOG_TYPE : int { DEBUG = 0, CB = 1, TYPE_COUNT = 2 };

enum class CB_LOG_TYPE : int {
    OTHER = 0,
    LOADING = 1,
    NEW_USER = 2,
    IAP = 3,
    ERROR = 4,
    APPLE_AD = 5,
    ZellikCreateUId = 6,
    ZellikEvent = 7,
};

/// The record's type text: the member name in lower case ("zellikevent").
std::string_view CbLogTypeText(CB_LOG_TYPE type);

/// Turns game events into log records and uploads them to the log endpoint. A component on
/// the scene object "LogManager", made on first use; its two routines send queued envelopes
/// in batches (ImmediateSender) and upload finished log files (Sender). The queue, the
/// batches in flight and the log files belong to the class and outlive the component.
class LogManager : public engine::Component {
public:
    static constexpr const char* LOGFILE_DIR = "/log_new_memory";
    static constexpr const char* LOG_REGEX = "<(\\d)><(\\d+)>(.*)\\n";
    static constexpr int IMMEDIATE_SEND_COUNT = LogSendQueue::IMMEDIATE_SEND_COUNT;

    LogManager();
    ~LogManager() override;

    /// The live component, made with its scene object and routines when there is none;
    /// null once the application has begun quitting.
    static LogManager* Instance();

    static void CBLog(CB_LOG_TYPE cb_type, std::string_view content,
                      std::optional<std::string_view> param_content, bool immediate, bool only_did);
    static void CBLog(std::string_view cb_type, std::string_view content,
                      std::optional<std::string_view> param_content, bool immediate, bool only_did);
    static void LocalLog(std::string_view) {}
    static void DebugLog(std::string_view) {}

    /// Checks that the endpoint's host resolves, logging an error when it does not. The
    /// endpoint keeps its host name: certificate checks need the name, not an address.
    static void Init();

    void AddCBLog(LOG_TYPE log_type, std::string_view cb_type, std::string_view content,
                  std::optional<std::string_view> param_content, bool immediate, bool only_did);
    std::string GenCBLogString(std::string_view cb_type, std::string_view content,
                               std::optional<std::string_view> param_content, bool only_did);
    void InitCbLogCommonData(std::string& init_data, bool only_did);

    void SaveLog(const std::string& log);
    void AddSaveLog(const std::string& file_name, const std::string& log);
    std::string GetTmpLogFileName(std::int64_t time) const;
    void FinishTmpLogFile(const std::string& filename);
    std::string GetAllLog() const { return m_record_cache; }

    [[nodiscard]] const LogRecordWriter& RecordWriter() const { return m_writer; }

    // --- class-level state ---------------------------------------------------------
    /// CB_URL, the CA file and the timings. Takes effect for the next request.
    static void SetUploadSettings(LogUploadSettings settings);
    static const LogUploadSettings& UploadSettings();
    /// Common fields and cipher of records built by components made after this call.
    static void SetRecordSources(LogRecordSources sources);
    static const LogRecordSources& RecordSources();
    /// LOGFILE_PATH: the persistent-data folder + "/log_new_memory".
    static std::string LogFilePath();
    static LogSendQueue& SendQueue();
    static LogFolderUploader& FolderUploader();
    static LogFileWriter& FileWriter();
    static LogSendQueue::Counters Counters();
    /// For the end of the process: lets the posts in flight finish for up to `graceSeconds`,
    /// then writes every envelope not yet accepted (the newest 10,000 at most) to one finished
    /// file of the log folder, atomically, for the folder uploader of the next start, and
    /// deletes the queue file, which holds them too. Returns the number of envelopes written.
    static std::size_t SaveUnsent(double graceSeconds = 2);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Sender();
    engine::Routine ImmediateSender();

    LogRecordWriter m_writer;
    int m_log_count = 0;
    std::string m_record_cache;
    int m_quitToken = 0;
};

}  // namespace TovoGame
