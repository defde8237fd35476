#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// An HTTPS collector on 127.0.0.1 for upload tests: a python3 subprocess serving a
/// self-signed certificate made at construction; every accepted POST body is kept.
class HttpsCollector {
public:
    struct Options {
        int failEvery = 0;          // answer every K-th request with status 500
        int failLimit = 0;          // stop failing after this many failures; 0 never stops
        int hangFirst = 0;          // never answer the first N requests
        int failPercent = 0;        // answer this share of requests with 500, spread evenly
        long long answerBytes = 0;  // answer each accepted request with a body this long
        int answerDelayMs = 0;      // store each body, then wait this long before answering
    };

    HttpsCollector() : HttpsCollector(Options{}) {}
    explicit HttpsCollector(Options options);
    ~HttpsCollector();
    HttpsCollector(const HttpsCollector&) = delete;
    HttpsCollector& operator=(const HttpsCollector&) = delete;

    /// Empty when the server could not be started (the reason is in StartError).
    [[nodiscard]] const std::string& Url() const { return m_url; }
    [[nodiscard]] const std::string& StartError() const { return m_startError; }
    /// The collector's own certificate, to pass as the CA file.
    [[nodiscard]] const std::string& CaFile() const { return m_caFile; }
    /// A certificate of another key, which the collector's certificate does not chain to.
    [[nodiscard]] std::string MakeUntrustedCaFile() const;
    /// Bodies answered with 200, in arrival order.
    [[nodiscard]] std::vector<std::string> Bodies() const;
    /// Content types of the accepted bodies, in the same order.
    [[nodiscard]] std::vector<std::string> ContentTypes() const;
    /// Requests answered with an error status.
    [[nodiscard]] int FailedCount() const;

private:
    std::vector<std::string> Read(const char* prefix, const char* suffix) const;

    std::string m_dir;
    std::string m_caFile;
    std::string m_url;
    std::string m_startError;
    int m_pid = -1;
};

}  // namespace testing_support
