/*
 * Runs one transfer on a libcurl easy handle, from setup to a result that callers poll. Get and
 * Post create the request and pass it to Start, which configures the handle and registers it with
 * WebRequests. While the registry steps the transfer, the callbacks collect the body and the byte
 * counts. Finish, reached on completion or through Abort, turns the outcome into a status, an
 * error text and the done flag. Failures are reported on the request itself, so a caller gets an
 * object even when nothing could start.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <strings.h>

#include <algorithm>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/net/WebRequests.h"

namespace engine {

struct WebRequest::Callbacks {
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
        auto* request = static_cast<WebRequest*>(self);
        const std::size_t n = size * count;
        // A short answer is all that is asked for: a longer one is not read on.
        if (request->m_maxAnswerBytes > 0 &&
            n > request->m_maxAnswerBytes -
                    std::min(request->m_maxAnswerBytes, request->m_bytes.size())) {
            // The chunk that crosses the limit is dropped whole: with a limit of 100 and 80 bytes
            // held, 20 are left, so a chunk of 30 adds nothing. Returning less than was offered
            // makes libcurl stop with a write error, which Finish replaces by a clearer text
            // because of this flag.
            request->m_answerCut = true;
            return 0;
        }
        request->m_bytes.insert(request->m_bytes.end(), data, data + n);
        return n;
    }

    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t,
                          curl_off_t) {
        auto* request = static_cast<WebRequest*>(self);
        request->m_dlTotal = dlTotal;
        request->m_dlNow = dlNow;
        // Zero lets the transfer go on.
        return 0;
    }
};

WebRequest::~WebRequest() {
    // Only reached with a live transfer handle when creation failed half way.
    curl_easy_cleanup(static_cast<CURL*>(m_easy));
    // Still set when WebRequests::Add refused the transfer, since only the easy handle is freed
    // there; null after Finish.
    curl_slist_free_all(static_cast<curl_slist*>(m_headers));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    return Start(std::shared_ptr<WebRequest>(new WebRequest(std::move(url))), options);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             WebRequestOptions options) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
    request->m_isPost = true;
    request->m_body = std::move(body);
    return Start(std::move(request), options);
}

std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<WebRequest> request,
                                              const WebRequestOptions& options) {
    // Comes first because libcurl's global setup has to precede the creation of handles.
    WebRequests::InitGlobal();
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        request->m_error = "cannot create a transfer";
        request->m_done = true;
        return request;
    }
    request->m_easy = easy;
    request->m_maxAnswerBytes = options.maxAnswerBytes;
    curl_easy_setopt(easy, CURLOPT_URL, request->m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options.httpsOnly ? "https" : "http,https,file");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0028 s gives 3.3 and so 3,
    // where plain truncation would give 2.
    if (options.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(options.timeoutSeconds * 1000.0 + 0.5));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this pointer and the request pointers below without owning them; the
    // registry's reference holds the request in place while the transfer runs.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->m_errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Callbacks::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Callbacks::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, request.get());
    if (request->m_isPost) {
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // No "100-continue" round trip: the body goes whole with the request.
        headers = curl_slist_append(headers, "Expect:");
        request->m_headers = headers;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The body is not copied by libcurl; m_body lives as long as the transfer.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->m_body.data());
        // The explicit size lets a body contain zero bytes; without it libcurl would measure only
        // up to the first one.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->m_body.size()));
    }
    WebRequests::Add(request);
    return request;
}

float WebRequest::Progress() const {
    // Checked first so that a finished transfer of unknown size reads 1 instead of 0; a failed one
    // reads 1 too.
    if (m_done) return 1.0f;
    if (m_dlTotal <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(m_dlNow) / static_cast<double>(m_dlTotal));
}

std::string WebRequest::Text() const {
    std::string_view text(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return std::string(text);
}

void WebRequest::Abort() {
    if (!m_done) Finish(CURLE_ABORTED_BY_CALLBACK, "aborted");
}

// Needs a live m_easy, which Abort ensures by checking m_done. The order matters: leave the multi
// handle, read the results, then free the easy handle that owns them.
void WebRequest::Finish(int curlCode, const char* error) {
    // The registry's reference may be the last one: keep this alive to the end of the call.
    const std::shared_ptr<WebRequest> keep = WebRequests::Remove(*this);
    auto* easy = static_cast<CURL*>(m_easy);
    const auto code = static_cast<CURLcode>(curlCode);
    const char* scheme = nullptr;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &m_status);
    curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    curl_off_t sent = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    m_bytesSent = static_cast<std::uint64_t>(sent);
    // Four letters cover https as well, in either case. A file URL has no HTTP status, so the
    // range check must skip it.
    const bool http = scheme != nullptr && strncasecmp(scheme, "http", 4) == 0;
    // The most specific cause wins. A 404 arrives with CURLE_OK, so the status needs its own check
    // at the end; redirects are not followed, so a 301 fails there too.
    if (error != nullptr) {
        m_error = error;
    } else if (m_answerCut) {
        m_error = Format("answer longer than %zu bytes: transfer stopped", m_maxAnswerBytes);
    } else if (code != CURLE_OK) {
        m_error = m_errorBuffer[0] != '\0' ? std::string(m_errorBuffer)
                                           : std::string(curl_easy_strerror(code));
    } else if (http && (m_status < 200 || m_status > 299)) {
        m_error = Format("HTTP status %ld", m_status);
    }
    curl_easy_cleanup(easy);
    m_easy = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(m_headers));
    m_headers = nullptr;
    m_done = true;
}

}  // namespace engine
