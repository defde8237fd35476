#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequests;

struct WebRequestOptions {
    /// PEM file of the only authorities to trust; empty uses the system store.
    std::string caFile;
    /// Whole-request limit in seconds; 0 waits as long as the transfer lasts.
    double timeoutSeconds = 0;
    /// Refuses every scheme but https (uploads that must never travel in clear).
    bool httpsOnly = false;
    /// Most bytes of the answer's body kept; a longer answer stops the transfer, which ends
    /// with an error and AnswerCut. 0 keeps the whole body, however long.
    std::size_t maxAnswerBytes = 0;
};

/// One GET or POST of an http, https or file URL. It starts at creation and advances only
/// inside WebRequests::StepAll/Wait on the main thread; poll IsDone once per frame.
/// TLS peers are always verified. An HTTP status outside 200..299 counts as an error.
class WebRequest {
public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url,
                                                         WebRequestOptions options = {});
    /// Posts `body` whole (not chunked) as "application/x-www-form-urlencoded".
    [[nodiscard]] static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                                          WebRequestOptions options = {});

    [[nodiscard]] bool IsDone() const { return m_done; }
    /// Download progress in 0..1; 1 once done, 0 while the size is unknown.
    [[nodiscard]] float Progress() const;
    /// Empty while running and on success.
    [[nodiscard]] const std::string& Error() const { return m_error; }
    /// HTTP status of the response; 0 for file URLs and when nothing was received.
    [[nodiscard]] long StatusCode() const { return m_status; }
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    /// The bytes as UTF-8 text, a leading byte-order mark dropped.
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] const std::string& Url() const { return m_url; }
    [[nodiscard]] std::uint64_t BytesSent() const { return m_bytesSent; }
    /// The answer's body went past maxAnswerBytes and the transfer was stopped there
    /// (StatusCode still says what the server answered).
    [[nodiscard]] bool AnswerCut() const { return m_answerCut; }

    /// Stops the transfer; the request reads as done with the error "aborted".
    void Abort();

private:
    friend class WebRequests;

    explicit WebRequest(std::string url) : m_url(std::move(url)) {}
    static std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request,
                                             const WebRequestOptions& options);
    struct Callbacks;  // libcurl's C callbacks, defined beside the transfer code
    friend struct Callbacks;

    void Finish(int curlCode, const char* error = nullptr);

    std::string m_url;
    std::string m_body;
    bool m_isPost = false;
    void* m_easy = nullptr;     // CURL*, owned; freed when the transfer ends
    void* m_headers = nullptr;  // curl_slist*, owned
    std::vector<std::uint8_t> m_bytes;
    std::string m_error;
    char m_errorBuffer[256] = {};
    long m_status = 0;
    long long m_dlTotal = 0;
    long long m_dlNow = 0;
    std::uint64_t m_bytesSent = 0;
    std::size_t m_maxAnswerBytes = 0;
    bool m_answerCut = false;
    bool m_done = false;
};

}  // namespace engine
