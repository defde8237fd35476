#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TovoGame {

/// The send queue's copy on disk, so queued records outlive a kill: one file per process,
/// "send_<ticks>_<random>.queue" in the log folder, locked (flock) for as long as its
/// process holds it open. One line per event, each written at once: an envelope queued
/// ("E seq envelope"), envelopes sent ("S") or dropped ("D") as runs of sequence numbers,
/// and the files of dead processes taken over ("A name", inside a block "B" ... "C" with
/// their envelopes). Every line starts with the
/// checksum of the rest, so a line torn by a kill or a power cut is known and skipped.
/// Lines reach the disk (fdatasync) at most kSyncLines lines or kSyncSeconds after they
/// were written. Main thread only.
class LogQueueFile {
public:
    static constexpr const char* kPattern = "send_*.queue";
    static constexpr int kSyncLines = 64;
    static constexpr double kSyncSeconds = 0.5;
    /// The file is rewritten with only the envelopes still waiting once it holds this many
    /// lines and four times as many as there are envelopes waiting.
    static constexpr int kCompactLines = 4096;

    /// What the files of processes that are gone still hold.
    struct Leftovers {
        Leftovers();
        ~Leftovers();
        Leftovers(Leftovers&&) noexcept;
        Leftovers& operator=(Leftovers&&) noexcept;

        /// Envelopes neither sent nor dropped, file by file (oldest file first), in order.
        std::vector<std::string> envelopes;
        /// Every leftover file read (locked until the object goes), by name.
        std::vector<std::string> files;
        /// Lines that were torn or damaged, skipped.
        int badLines = 0;

    private:
        friend class LogQueueFile;
        std::vector<int> m_locks;
    };

    using Entry = std::pair<std::uint64_t, std::string_view>;

    /// A new file of this process in `folder` (created if missing); null, with the reason in
    /// `error`, when it cannot be made. `now` gives real time in seconds.
    static std::unique_ptr<LogQueueFile> Create(const std::string& folder,
                                                std::function<double()> now, std::string& error);
    ~LogQueueFile();
    LogQueueFile(const LogQueueFile&) = delete;
    LogQueueFile& operator=(const LogQueueFile&) = delete;

    /// Reads the queue files in `folder` that no live process holds, this one's included.
    static Leftovers ReadLeftovers(const std::string& folder);

    void Queued(std::uint64_t seq, std::string_view envelope);
    /// `kind` 'S' for sent, 'D' for dropped; `seqs` in ascending order.
    void Done(char kind, const std::vector<std::uint64_t>& seqs);
    /// Queues the leftovers' envelopes here, numbered from `firstSeq`, with the names of the
    /// files they came from, as one block that counts only when whole ("B" ... "C"); reaches
    /// the disk, then deletes the leftover files. A kill at any moment leaves the envelopes
    /// either in the old files or in this one, never in both.
    void TakeOver(Leftovers& leftovers, std::uint64_t firstSeq);

    /// Reaches the disk when a line has waited kSyncSeconds.
    void SyncIfDue();
    void Sync();
    /// Rewrites the file with `live` (the envelopes waiting, in order) when it is worth it.
    void CompactIfWorth(std::size_t liveCount, const std::function<std::vector<Entry>()>& live);

    /// Deletes the file: its records are kept elsewhere now.
    void Remove();

    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] std::size_t Lines() const { return m_lines; }

private:
    LogQueueFile(std::string path, int fd, std::function<double()> now);
    void WriteLine(char kind, std::string_view payload);
    static void AppendLine(std::string& out, char kind, std::string_view payload);

    std::string m_path;
    int m_fd = -1;
    std::function<double()> m_now;
    std::size_t m_lines = 0;
    int m_unsynced = 0;
    double m_firstUnsyncedAt = 0;
    bool m_failed = false;  // a write failed: said once
    std::string m_line;
};

}  // namespace TovoGame
