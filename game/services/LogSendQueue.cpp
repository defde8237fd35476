/*
 * Holds log envelopes in memory until the endpoint accepts them, posting them in batches and
 * mirroring each change to an optional queue file. Enqueue adds at the back; Pump, called once a
 * frame, settles finished requests and moves envelopes from the front into a new batch. A
 * delivered batch is counted and marked in the file, while a failed one returns to the waiting
 * list and starts a growing pause. Sequence numbers tie an envelope in memory to its line on disk,
 * so both sides must number alike.
 */
#include "game/services/LogSendQueue.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "game/services/LogQueueFile.h"

namespace TovoGame {
namespace {

constexpr std::size_t kBuilderCapacity = 5120;

double SteadySeconds() {
    using namespace std::chrono;
    // A steady clock, so setting the system time neither shortens nor stretches a retry pause.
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
    return m_now ? m_now() : SteadySeconds();
}

// The envelope is written to the file before the overflow check, so a 'D' line comes after the
// line that queued its envelope, even with a limit of 0, where the new envelope itself is dropped.
void LogSendQueue::Enqueue(std::string envelope) {
    m_waiting_send_list.push_back({m_nextSeq++, std::move(envelope)});
    Append(m_waiting_send_list.back());
    DropOverflow();
}

void LogSendQueue::Append(const Envelope& envelope) {
    if (m_file) m_file->Queued(envelope.seq, envelope.text);
}

// Callers must have taken these envelopes out of both the waiting list and m_inFlight first:
// whatever is still in them counts as live and is written again if the file is compacted here.
void LogSendQueue::MarkDone(char kind, std::vector<std::uint64_t> seqs) {
    if (!m_file || seqs.empty()) return;
    std::sort(seqs.begin(), seqs.end());
    m_file->Done(kind, seqs);
    std::size_t live = m_waiting_send_list.size();
    for (const Batch& b : m_inFlight)
        live += b.envelopes.size();
    m_file->CompactIfWorth(live, [this] {
        // Every envelope not yet accepted, in sequence order.
        std::vector<LogQueueFile::Entry> entries;
        for (const Batch& b : m_inFlight)
            for (const Envelope& e : b.envelopes)
                entries.emplace_back(e.seq, e.text);
        for (const Envelope& e : m_waiting_send_list)
            entries.emplace_back(e.seq, e.text);
        // A batch that failed and was queued again can hold lower numbers than one still in
        // flight, so joining the two lists does not give sequence order.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return entries;
    });
}

std::size_t LogSendQueue::KeepOnDisk(const std::string& folder, bool* ok) {
    if (ok) *ok = true;
    if (m_file) return 0;
    std::string error;
    m_file = LogQueueFile::Create(
        folder, [this] { return Now(); }, error);
    if (!m_file) {
        if (ok) *ok = false;
        engine::Log::Error("[LogManager] no send queue file (" + error +
                           "): queued records do not survive a kill");
        return 0;
    }
    // What is queued already goes first, then what dead processes left.
    std::vector<const Envelope*> unsent;
    // Batches in flight are written too, since they may still fail and would otherwise be missing
    // after a kill.
    for (const Batch& b : m_inFlight)
        for (const Envelope& e : b.envelopes)
            unsent.push_back(&e);
    for (const Envelope& e : m_waiting_send_list)
        unsent.push_back(&e);
    std::sort(unsent.begin(), unsent.end(),
              [](const Envelope* a, const Envelope* b) { return a->seq < b->seq; });
    for (const Envelope* e : unsent)
        Append(*e);
    LogQueueFile::Leftovers left = LogQueueFile::ReadLeftovers(folder);
    if (left.badLines > 0)
        engine::Log::Warning(
            engine::Format("[LogManager] %d torn or damaged lines of the send queue files skipped",
                           left.badLines));
    // TakeOver numbers the leftovers on disk from here, and the loop below must give the same
    // numbers in the same order: with m_nextSeq at 3, two leftovers become 3 and 4 in both places.
    // Otherwise later 'S' and 'D' lines would strike out the wrong envelopes. The loop comes
    // second because it moves the texts away.
    const std::uint64_t first = m_nextSeq;
    m_file->TakeOver(left, first);
    for (std::string& envelope : left.envelopes)
        m_waiting_send_list.push_back({m_nextSeq++, std::move(envelope)});
    const std::size_t taken = left.envelopes.size();
    if (taken > 0)
        engine::Log::Info(
            engine::Format("[LogManager] %zu records left by an earlier run queued again", taken));
    DropOverflow();
    return taken;
}

void LogSendQueue::RemoveFile() {
    if (m_file) m_file->Remove();
    m_file.reset();
}

std::string LogSendQueue::FilePath() const {
    return m_file ? m_file->Path() : std::string();
}

void LogSendQueue::DropOverflow() {
    if (m_waiting_send_list.size() <= m_settings.queueLimit) return;
    const std::size_t drop = m_waiting_send_list.size() - m_settings.queueLimit;
    std::vector<std::uint64_t> seqs;
    // The numbers are read before the erase, and marked only after it, when the dropped envelopes
    // no longer count as live. With a limit of 10000 and 10003 waiting, the first three go.
    if (m_file)
        for (std::size_t i = 0; i < drop; ++i)
            seqs.push_back(m_waiting_send_list[i].seq);
    m_waiting_send_list.erase(m_waiting_send_list.begin(),
                              m_waiting_send_list.begin() + static_cast<std::ptrdiff_t>(drop));
    MarkDone('D', std::move(seqs));
    engine::Log::Warning(engine::Format("[LogManager] log queue full (%zu): dropped %zu oldest",
                                        m_settings.queueLimit, drop));
}

// Needs at least one envelope, which Pump ensures by not posting empty batches. If the queue
// filled up meanwhile, envelopes put back here can be dropped again at once.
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
    if (Delivered(*batch.request)) {
        m_sent += batch.envelopes.size();
        // Only the length of the next pause is reset; a pause already running through m_retryAt
        // still runs out.
        m_retryDelay = 0;
        if (m_file) {
            std::vector<std::uint64_t> seqs;
            for (const Envelope& e : batch.envelopes)
                seqs.push_back(e.seq);
            // A kill before this line is written makes the next run post the batch again, under
            // the same envelope ids.
            MarkDone('S', std::move(seqs));
        }
        return;
    }
    ++m_failed;
    // With the default settings the pauses run 5, 10, 20, 40, 80, then 120 seconds. Two batches
    // failing in the same frame count as two failures, so the pause is then already 10.
    m_retryDelay = m_retryDelay <= 0 ? m_settings.retryInitial
                                     : std::min(m_retryDelay * 2, m_settings.retryMax);
    m_retryAt = Now() + m_retryDelay;
    const std::string reason = batch.request->Error().empty()
                                   ? engine::Format("no HTTP answer, status %ld", status)
                                   : batch.request->Error();
    // Logged before Requeue, which moves the envelopes out and would leave a count of 0.
    engine::Log::Warning(
        engine::Format("[LogManager] upload of %zu records failed (%s), retry in %g s",
                       batch.envelopes.size(), reason.c_str(), m_retryDelay));
    Requeue(std::move(batch.envelopes));
}

void LogSendQueue::SettleFinished() {
    for (std::size_t i = 0; i < m_inFlight.size();) {
        if (m_inFlight[i].request->IsDone()) {
            Batch done = std::move(m_inFlight[i]);
            // Taken out of m_inFlight before settling, as Settle can reach MarkDone, which goes
            // through that list. The next batch slides into place i, so i stays.
            m_inFlight.erase(m_inFlight.begin() + static_cast<std::ptrdiff_t>(i));
            Settle(done);
        } else {
            ++i;
        }
    }
}

// Finished requests are settled first, so that a batch already delivered is not handed back as
// unsent. The envelopes handed back are not marked in the queue file, which keeps them until
// RemoveFile.
std::vector<std::string> LogSendQueue::TakeUnsent() {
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
    SettleFinished();
    // Comes before the early return, so lines still reach the disk while sending is paused or
    // impossible.
    if (m_file) m_file->SyncIfDue();
    if (static_cast<int>(m_inFlight.size()) >= kMaxInFlight || m_waiting_send_list.empty() ||
        !IsHttpsUrl(m_settings.endpoint) || Now() < m_retryAt)
        return;

    const int count =
        static_cast<int>(std::min<std::size_t>(IMMEDIATE_SEND_COUNT, m_waiting_send_list.size()));
    // Must run before the loop below, which moves the texts out of the queue.
    FormBatch(count);
    Batch batch;
    batch.envelopes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        batch.envelopes.push_back(std::move(m_waiting_send_list.front()));
        m_waiting_send_list.pop_front();
    }
    batch.request = engine::WebRequest::Post(
        m_settings.endpoint, m_im_log_data,
        {m_settings.caFile, m_settings.timeout, true, m_settings.answerLimit});
    m_inFlight.push_back(std::move(batch));
}

// Envelopes are JSON objects already, so joining them with commas gives a valid array; an empty
// queue gives []. The queue itself is not changed.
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
    return std::max(0.0, m_retryAt - Now());
}

// Also run by the destructor. Nothing is marked as done, so a later run can take the envelopes
// back from the file.
void LogSendQueue::Clear() {
    for (Batch& batch : m_inFlight)
        batch.request->Abort();
    m_inFlight.clear();
    m_waiting_send_list.clear();
}

}  // namespace TovoGame
