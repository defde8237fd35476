#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/LogUploadSettings.h"

namespace engine {
class WebRequest;
}

namespace TovoGame {

class LogQueueFile;

/// The envelopes waiting for the immediate sender and the batches in flight. Lives for the
/// process, not with a LogManager component, so a batch in flight when the component goes
/// away is still accounted for. Main thread only.
class LogSendQueue {
public:
    static constexpr int IMMEDIATE_SEND_COUNT = 50;
    static constexpr int kMaxInFlight = 2;

    struct Counters {
        std::size_t queued = 0;    // envelopes waiting
        int inFlight = 0;          // batches posted and not yet done
        std::uint64_t sent = 0;    // envelopes the endpoint accepted
        std::uint64_t failed = 0;  // batch posts that failed and were queued again
    };

    /// `now` gives real time in seconds (tests pass their own clock).
    explicit LogSendQueue(LogUploadSettings settings, std::function<double()> now = {});
    ~LogSendQueue();
    LogSendQueue(const LogSendQueue&) = delete;
    LogSendQueue& operator=(const LogSendQueue&) = delete;

    void SetSettings(LogUploadSettings settings) { m_settings = std::move(settings); }
    [[nodiscard]] const LogUploadSettings& Settings() const { return m_settings; }

    /// Appends an envelope; past the queue limit the oldest ones are dropped.
    void Enqueue(std::string envelope);

    /// One step of the immediate sender, at the end of a frame: settles finished batches,
    /// then posts one new batch of up to 50 envelopes when fewer than two are in flight, an
    /// endpoint is set and no retry pause is running.
    void Pump();

    /// The text of the batch posted last (for tests and benchmarks).
    [[nodiscard]] const std::string& LastBatch() const { return m_im_log_data; }
    [[nodiscard]] Counters GetCounters() const;
    /// Seconds until the retry pause ends; 0 when none is running.
    [[nodiscard]] double RetryIn() const;

    /// Forms the batch text of the front envelopes without sending (benchmarks).
    void FormBatch(int count);

    /// Counts the batches that are done: accepted ones as sent, the rest back in the queue.
    void SettleFinished();

    /// For the end of the process: aborts the batches in flight and hands back every envelope
    /// not yet accepted, in send order, leaving the queue empty.
    [[nodiscard]] std::vector<std::string> TakeUnsent();

    /// Drops every envelope and aborts every batch in flight. The queue file, if any, is
    /// left as it is, as a kill would leave it.
    void Clear();

    /// Keeps a copy of the queue in a file of `folder` from now on (LogQueueFile), and queues
    /// again what the files of dead processes there still hold. Returns the number of
    /// envelopes taken back; false in `ok` when no file could be made (memory only then).
    std::size_t KeepOnDisk(const std::string& folder, bool* ok = nullptr);
    [[nodiscard]] bool OnDisk() const { return m_file != nullptr; }
    /// Deletes the queue file, once what it held is kept elsewhere (a saved log file).
    void RemoveFile();
    /// The queue file's path; empty when there is none.
    [[nodiscard]] std::string FilePath() const;

private:
    struct Envelope {
        std::uint64_t seq = 0;
        std::string text;
    };
    struct Batch {
        std::shared_ptr<engine::WebRequest> request;
        std::vector<Envelope> envelopes;
    };

    void Settle(Batch& batch);
    void Requeue(std::vector<Envelope> envelopes);
    void DropOverflow();
    void Append(const Envelope& envelope);
    void MarkDone(char kind, std::vector<std::uint64_t> seqs);
    double Now() const;

    LogUploadSettings m_settings;
    std::function<double()> m_now;
    std::deque<Envelope> m_waiting_send_list;
    std::vector<Batch> m_inFlight;
    std::string m_im_log_data;
    std::uint64_t m_nextSeq = 0;
    std::uint64_t m_sent = 0;
    std::uint64_t m_failed = 0;
    double m_retryAt = 0;
    double m_retryDelay = 0;
    std::unique_ptr<LogQueueFile> m_file;
};

}  // namespace TovoGame
