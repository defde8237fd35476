#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace TovoGame {

/// Deployment settings of the remote log; all durations in seconds of real time.
struct LogUploadSettings {
    /// CB_URL: every upload goes to exactly this URL, an https:// one (IsHttpsUrl). Empty:
    /// records queue but are not posted.
    std::string endpoint;
    /// A PEM file of the authorities to trust for the endpoint; empty uses the system store.
    std::string caFile;
    /// CB_TIMEOUT: a request still running after this long counts as failed.
    double timeout = 60;
    /// First pause after a failed immediate batch; doubles per failure up to retryMax.
    double retryInitial = 5;
    double retryMax = 120;
    /// Envelopes kept waiting at most; the oldest are dropped beyond it.
    std::size_t queueLimit = 10000;
    /// UPLOAD_INTERVAL and UPLOAD_IDLE_INTERVAL of the folder uploader.
    double uploadInterval = 5;
    double uploadIdleInterval = 120;
    /// Most bytes of a collector's answer read; the answer is not used, and a longer one
    /// stops the transfer (a 2xx status still counts as delivered).
    std::size_t answerLimit = 16384;
};

/// Whether the collector took what was posted: a 2xx status, and no failure but an answer
/// cut short at the limit.
template <class Request>
bool Delivered(const Request& request) {
    const long status = request.StatusCode();
    return (request.Error().empty() || request.AnswerCut()) && status >= 200 && status <= 299;
}

/// Records travel only over verified TLS: an endpoint of any other scheme is refused.
inline bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

}  // namespace TovoGame
