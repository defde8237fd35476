#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/services/LogUploadSettings.h"

namespace engine {
class WebRequest;
}

namespace TovoGame {

class LogFileWriter;

/// The passes of the folder uploader: each pass tidies the log folder or posts its first
/// finished file, and ends in a pause. The Sender routine of LogManager drives it:
/// BeginPass, then Poll once per frame while it returns nothing, then the pause.
class LogFolderUploader {
public:
    static constexpr int kMaxFiles = 100;

    /// `now` gives real time in seconds (tests pass their own clock).
    LogFolderUploader(LogFileWriter& files, LogUploadSettings settings,
                      std::function<double()> now = {});
    ~LogFolderUploader();
    LogFolderUploader(const LogFolderUploader&) = delete;
    LogFolderUploader& operator=(const LogFolderUploader&) = delete;

    void SetSettings(LogUploadSettings settings) { m_settings = std::move(settings); }

    /// Runs a pass; the pause that ends it, or nothing while its upload is in flight.
    std::optional<double> BeginPass();
    /// One check of the upload in flight; the pause once it is over.
    std::optional<double> Poll();

    [[nodiscard]] bool Uploading() const { return m_request != nullptr; }
    [[nodiscard]] const std::string& UploadingFile() const { return m_file; }

    /// Aborts the upload in flight.
    void Clear();

private:
    LogFileWriter& m_files;
    LogUploadSettings m_settings;
    std::function<double()> m_now;
    std::shared_ptr<engine::WebRequest> m_request;
    std::string m_file;
    std::string m_upload_result;
    double m_postedAt = 0;
    bool m_timedOut = false;
};

}  // namespace TovoGame
