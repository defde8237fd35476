/*
 * Drives the transfers in flight through one libcurl multi handle. The map from easy handle to
 * request holds a shared reference, so a transfer runs on even if its caller lets go of it. Add
 * enters a request, StepAll advances them and calls Finish on those that ended, and Finish comes
 * back through Remove to take the request out. Stepping, counting and aborting treat a registry
 * that does not exist as nothing in flight.
 */
#include "engine/net/WebRequests.h"

#include <curl/curl.h>

#include <unordered_map>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

// The transfers in flight. A reset destroys it: what is still in flight is aborted, so
// whoever holds a request sees it done with an error.
struct Registry {
    Registry() {
        curl_global_init(CURL_GLOBAL_DEFAULT);  // counted by libcurl; never undone
        multi = curl_multi_init();
    }
    ~Registry() {
        // Detached first: a request may outlive the registry, in whatever holds it.
        const auto all = std::move(live);
        // A moved-from map has unspecified contents, so it is emptied explicitly before requests
        // are aborted.
        live.clear();
        for (const auto& [easy, request] : all) {
            // libcurl wants easy handles taken out before they or the multi handle are cleaned up.
            curl_multi_remove_handle(multi, easy);
            request->Abort();
        }
        curl_multi_cleanup(multi);
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> live;
};

Registry& TheRegistry() {
    return EngineContext::Part<Registry>(ResetStage::Services, PartLife::UntilReset);
}

}  // namespace

void WebRequests::InitGlobal() {
    (void)TheRegistry();
}

void WebRequests::Add(std::shared_ptr<WebRequest> request) {
    Registry& r = TheRegistry();
    auto* easy = static_cast<CURL*>(request->m_easy);
    if (curl_multi_add_handle(r.multi, easy) != CURLM_OK) {
        request->m_error = "cannot start the transfer";
        curl_easy_cleanup(easy);
        // Cleared so that the destructor does not free the handle a second time.
        request->m_easy = nullptr;
        request->m_done = true;
        return;
    }
    r.live.emplace(easy, std::move(request));
}

std::shared_ptr<WebRequest> WebRequests::Remove(WebRequest& request) {
    Registry* found = EngineContext::Existing<Registry>();
    if (!found) return nullptr;
    Registry& r = *found;
    auto* easy = static_cast<CURL*>(request.m_easy);
    curl_multi_remove_handle(r.multi, easy);
    auto it = r.live.find(easy);
    if (it == r.live.end()) return nullptr;
    // Moved out before the erase, which could otherwise destroy the request while its Finish is
    // still running.
    std::shared_ptr<WebRequest> kept = std::move(it->second);
    r.live.erase(it);
    return kept;
}

void WebRequests::StepAll() {
    Registry* found = EngineContext::Existing<Registry>();
    if (!found || found->live.empty()) return;
    Registry& r = *found;
    int running = 0;
    curl_multi_perform(r.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(r.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = r.live.find(msg->easy_handle);
        if (it == r.live.end()) continue;
        const std::shared_ptr<WebRequest> request = it->second;
        // The result is read from msg before Finish runs; detaching the handle inside it
        // invalidates msg.
        request->Finish(msg->data.result);
    }
}

// Returns as soon as there is activity, and at once when nothing is in flight, so it cannot serve
// as a fixed delay.
void WebRequests::Wait(int maxMs) {
    const Registry* r = EngineContext::Existing<Registry>();
    if (!r || r->live.empty()) return;
    curl_multi_poll(r->multi, nullptr, 0, maxMs, nullptr);
    StepAll();
}

std::size_t WebRequests::InFlight() {
    const Registry* r = EngineContext::Existing<Registry>();
    return r ? r->live.size() : 0;
}

void WebRequests::AbortAll() {
    Registry* r = EngineContext::Existing<Registry>();
    if (!r) return;
    // Works on a copy because each Abort erases its entry from the live map, which would break a
    // loop over it.
    std::vector<std::shared_ptr<WebRequest>> all;
    all.reserve(r->live.size());
    for (auto& [easy, request] : r->live)
        all.push_back(request);
    for (auto& request : all)
        request->Abort();
}

}  // namespace engine
