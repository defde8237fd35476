/*
 * Holds envelopes until the endpoint accepts them and posts them in batches. Enqueue numbers and
 * appends; Pump, called once per frame, settles finished posts and may start one new batch from
 * the front. A batch keeps its envelopes while in flight, so Settle can count them as sent or give
 * them back through Requeue after a failure. Failures also set a shared pause that holds back
 * further posts.
 */
#include "game/services/LogSendQueue.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

namespace TovoGame {
namespace {

constexpr std::size_t kBuilderCapacity = 5120;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LogSendQueue::LogSendQueue(LogUploadSettings settings, std::function<double()> now)
    : m_settings(std::move(settings)), m_now(std::move(now)) {
    m_im_log_data.reserve(kBuilderCapacity);
}

LogSendQueue::~LogSendQueue() {
    Clear();
}

double LogSendQueue::Now() const {
    // Falls back to the steady clock when no clock was given. Only differences between readings
    // matter, so either starting point works.
    return m_now ? m_now() : SteadySeconds();
}

void LogSendQueue::Enqueue(std::string envelope) {
    m_waiting_send_list.push_back({m_nextSeq++, std::move(envelope)});
    DropOverflow();
}

void LogSendQueue::DropOverflow() {
    if (m_waiting_send_list.size() <= m_settings.queueLimit) return;
    // With a limit of 100 and 103 waiting, the 3 at the front are dropped. Envelopes just put back
    // by Requeue sit near the front, so they can be among them.
    const std::size_t drop = m_waiting_send_list.size() - m_settings.queueLimit;
    m_waiting_send_list.erase(m_waiting_send_list.begin(),
                              m_waiting_send_list.begin() + static_cast<std::ptrdiff_t>(drop));
    engine::Log::Warning(engine::Format("[LogManager] log queue full (%zu): dropped %zu oldest",
                                        m_settings.queueLimit, drop));
}

void LogSendQueue::Requeue(std::vector<Envelope> envelopes) {
    // Batches are runs of consecutive envelopes, so one insert keeps the queue in send order
    // whichever of two failed batches comes back first.
    const std::uint64_t first = envelopes.front().seq;
    auto at = std::lower_bound(m_waiting_send_list.begin(), m_waiting_send_list.end(), first,
                               [](const Envelope& e, std::uint64_t seq) { return e.seq < seq; });
    m_waiting_send_list.insert(at, std::make_move_iterator(envelopes.begin()),
                               std::make_move_iterator(envelopes.end()));
    DropOverflow();
}

void LogSendQueue::Settle(Batch& batch) {
    // Only an answer of the server with a 2xx status is a delivery.
    const long status = batch.request->StatusCode();
    if (batch.request->Error().empty() && status >= 200 && status <= 299) {
        m_sent += batch.envelopes.size();
        // The next failure starts again from retryInitial. A pause already set in m_retryAt by
        // another batch still runs its course.
        m_retryDelay = 0;
        return;
    }
    ++m_failed;
    // The pause doubles with each failure in a row up to retryMax: with 5 and 60 it goes 5, 10,
    // 20, 40, 60, 60.
    m_retryDelay = m_retryDelay <= 0 ? m_settings.retryInitial
                                     : std::min(m_retryDelay * 2, m_settings.retryMax);
    m_retryAt = Now() + m_retryDelay;
    const std::string reason = batch.request->Error().empty()
                                   ? engine::Format("no HTTP answer, status %ld", status)
                                   : batch.request->Error();
    engine::Log::Warning(
        engine::Format("[LogManager] upload of %zu records failed (%s), retry in %g s",
                       batch.envelopes.size(), reason.c_str(), m_retryDelay));
    // Must stay last, because the warning above still reads the number of envelopes before they
    // are moved away.
    Requeue(std::move(batch.envelopes));
}

void LogSendQueue::SettleFinished() {
    for (std::size_t i = 0; i < m_inFlight.size();) {
        if (m_inFlight[i].request->IsDone()) {
            // The batch is taken out of the list before it is settled, so it is no longer counted
            // as in flight. The erase moves the next batch to index i, which is why i does not
            // advance here.
            Batch done = std::move(m_inFlight[i]);
            m_inFlight.erase(m_inFlight.begin() + static_cast<std::ptrdiff_t>(i));
            Settle(done);
        } else {
            ++i;
        }
    }
}

std::vector<std::string> LogSendQueue::TakeUnsent() {
    // Settles first so that batches already accepted are counted as sent and not handed back to be
    // delivered twice.
    SettleFinished();
    for (Batch& batch : m_inFlight) {
        batch.request->Abort();
        Requeue(std::move(batch.envelopes));
    }
    m_inFlight.clear();
    std::vector<std::string> out;
    out.reserve(m_waiting_send_list.size());
    for (Envelope& e : m_waiting_send_list)
        out.push_back(std::move(e.text));
    m_waiting_send_list.clear();
    return out;
}

void LogSendQueue::Pump() {
    // Comes before the checks so that a finished batch frees its slot in this same call, and a
    // failure found now already holds back the next post.
    SettleFinished();
    if (static_cast<int>(m_inFlight.size()) >= kMaxInFlight || m_waiting_send_list.empty() ||
        !IsHttpsUrl(m_settings.endpoint) || Now() < m_retryAt)
        return;

    const int count =
        static_cast<int>(std::min<std::size_t>(IMMEDIATE_SEND_COUNT, m_waiting_send_list.size()));
    // The text must be formed before the loop below moves the envelopes out of the queue. With 120
    // waiting and both slots free, two calls post 50 each and the last 20 wait for a slot.
    FormBatch(count);
    Batch batch;
    batch.envelopes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        batch.envelopes.push_back(std::move(m_waiting_send_list.front()));
        m_waiting_send_list.pop_front();
    }
    batch.request = engine::WebRequest::Post(m_settings.endpoint, m_im_log_data,
                                             {m_settings.caFile, m_settings.timeout, true});
    m_inFlight.push_back(std::move(batch));
}

void LogSendQueue::FormBatch(int count) {
    m_im_log_data.clear();
    m_im_log_data += '[';
    for (int i = 0; i < count && i < static_cast<int>(m_waiting_send_list.size()); ++i) {
        if (i > 0) m_im_log_data += ',';
        m_im_log_data += m_waiting_send_list[static_cast<std::size_t>(i)].text;
    }
    m_im_log_data += ']';
}

LogSendQueue::Counters LogSendQueue::GetCounters() const {
    return {m_waiting_send_list.size(), static_cast<int>(m_inFlight.size()), m_sent, m_failed};
}

double LogSendQueue::RetryIn() const {
    // Once m_retryAt has passed the difference is negative, so it is raised to 0.
    return std::max(0.0, m_retryAt - Now());
}

// Aborted batches are discarded without being settled, so neither the sent nor the failed count
// changes, and a running retry pause remains.
void LogSendQueue::Clear() {
    for (Batch& batch : m_inFlight)
        batch.request->Abort();
    m_inFlight.clear();
    m_waiting_send_list.clear();
}

}  // namespace TovoGame
