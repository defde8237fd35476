#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Node.h"

namespace TovoGame {

/// What `greenhex run` needs of the remote log: the command-line overrides of the
/// endpoint and CA file, the "stat" lines and the "uploads" dump section.
class LogAutomation {
public:
    /// Replaces the package's endpoint and CA file by the non-empty ones given; false, with
    /// nothing changed, for an endpoint that is not an https:// URL.
    [[nodiscard]] static bool ApplyOverrides(const std::string& endpoint,
                                             const std::string& caFile);
    /// True while records wait for an endpoint that will take them, or are being posted.
    static bool UploadsPending();

    /// Calls `print` with one JSON line {"stat":{...}} per statistics event handed to the log
    /// collector (frame number of the moment), until StopStatLines.
    static void StartStatLines(std::function<void(const std::string& line)> print);
    static void StopStatLines();

    /// {"stat":{"frame":F,"event":"NAME","param":"TEXT"|null}}
    static std::string StatLine(long long frame, std::string_view event,
                                std::optional<std::string_view> param);
    /// {"queued":n,"inFlight":n,"sent":n,"failed":n}
    static engine::json::NodePtr UploadsSection();
};

}  // namespace TovoGame
