#include "game/services/LogQueueFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/services/LogFileWriter.h"

namespace TovoGame {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPartPattern = "send_*.queue.part";

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// FNV-1a: enough to tell a torn or damaged line from a whole one.
std::uint32_t Checksum(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An exclusive lock on `path`, or -1 when a live process holds it (or it cannot be opened).
int LockFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadWhole(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

bool ParseSeq(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "a-b,c-d": inclusive runs.
bool ParseRuns(std::string_view text, std::vector<std::pair<std::uint64_t, std::uint64_t>>& out) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view run = text.substr(0, comma);
        const std::size_t dash = run.find('-');
        std::uint64_t a = 0, b = 0;
        if (dash == std::string_view::npos || !ParseSeq(run.substr(0, dash), a) ||
            !ParseSeq(run.substr(dash + 1), b) || b < a)
            return false;
        out.emplace_back(a, b);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

struct FileContent {
    std::vector<std::pair<std::uint64_t, std::string>> queued;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> done;
    std::vector<std::string> adopted;
    int badLines = 0;
};

FileContent Parse(std::string_view text) {
    FileContent c;
    // A take-over block counts only when its closing line was written.
    FileContent block;
    bool inBlock = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its line end was cut short.
        if (end == std::string_view::npos) {
            ++c.badLines;
            break;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        std::uint32_t sum = 0;
        const bool framed =
            line.size() >= 10 && line[8] == ' ' && (line.size() == 10 || line[10] == ' ') &&
            std::from_chars(line.data(), line.data() + 8, sum, 16).ptr == line.data() + 8;
        if (!framed || Checksum(line.substr(9)) != sum) {
            ++c.badLines;
            continue;
        }
        const char kind = line[9];
        const std::string_view payload = line.size() > 11 ? line.substr(11) : std::string_view();
        FileContent& into = inBlock ? block : c;
        bool ok = true;
        if (kind == 'E') {
            const std::size_t space = payload.find(' ');
            std::uint64_t seq = 0;
            ok = space != std::string_view::npos && ParseSeq(payload.substr(0, space), seq);
            if (ok) into.queued.emplace_back(seq, std::string(payload.substr(space + 1)));
        } else if (kind == 'S' || kind == 'D') {
            ok = ParseRuns(payload, into.done);
        } else if (kind == 'A') {
            into.adopted.emplace_back(payload);
        } else if (kind == 'B') {
            inBlock = true;
            block = FileContent();
        } else if (kind == 'C' && inBlock) {
            inBlock = false;
            for (auto& q : block.queued)
                c.queued.push_back(std::move(q));
            c.done.insert(c.done.end(), block.done.begin(), block.done.end());
            c.adopted.insert(c.adopted.end(), block.adopted.begin(), block.adopted.end());
        } else {
            ok = false;
        }
        if (!ok) ++c.badLines;
    }
    return c;
}

std::string NewFileName() {
    std::random_device random;
    char name[80];
    std::snprintf(name, sizeof name, "send_%lld_%08x.queue",
                  static_cast<long long>(LogFileWriter::LocalTicks()),
                  static_cast<unsigned>(random()));
    return name;
}

}  // namespace

LogQueueFile::Leftovers::Leftovers() = default;
LogQueueFile::Leftovers::Leftovers(Leftovers&&) noexcept = default;
LogQueueFile::Leftovers& LogQueueFile::Leftovers::operator=(Leftovers&&) noexcept = default;

LogQueueFile::Leftovers::~Leftovers() {
    for (const int fd : m_locks)
        ::close(fd);
}

LogQueueFile::LogQueueFile(std::string path, int fd, std::function<double()> now)
    : m_path(std::move(path)), m_fd(fd), m_now(std::move(now)) {
    m_line.reserve(1024);
}

LogQueueFile::~LogQueueFile() {
    if (m_fd < 0) return;
    // Nothing is lost by a close without a sync; a power cut could lose what waits.
    if (m_unsynced > 0) ::fdatasync(m_fd);
    ::close(m_fd);
}

std::unique_ptr<LogQueueFile> LogQueueFile::Create(const std::string& folder,
                                                   std::function<double()> now,
                                                   std::string& error) {
    try {
        engine::Files::CreateDirectories(folder);
    } catch (const fs::filesystem_error& e) {
        error = e.what();
        return nullptr;
    }
    const std::string path = folder + "/" + NewFileName();
    const int fd = LockFile(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    SyncFolder(folder);
    return std::unique_ptr<LogQueueFile>(new LogQueueFile(path, fd, std::move(now)));
}

LogQueueFile::Leftovers LogQueueFile::ReadLeftovers(const std::string& folder) {
    Leftovers out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    std::vector<fs::path> paths;
    try {
        // A rewrite cut short leaves its part; the file it was to replace is still whole.
        for (const fs::path& part : engine::Files::List(folder, kPartPattern)) {
            const int fd = LockFile(part.string(), O_RDONLY);
            if (fd < 0) continue;
            fs::remove(part, ec);
            ::close(fd);
        }
        paths = engine::Files::List(folder, kPattern);
    } catch (const fs::filesystem_error& e) {
        engine::Log::Error(std::string("[LogManager] cannot read the log folder: ") + e.what());
        return out;
    }
    std::vector<FileContent> contents;
    std::set<std::string> adopted;
    for (const fs::path& path : paths) {
        const int fd = LockFile(path.string(), O_RDONLY);
        if (fd < 0) continue;  // its process lives
        std::string text;
        if (!ReadWhole(fd, text)) {
            engine::Log::Error("[LogManager] cannot read " + path.string() + ": " +
                               std::strerror(errno));
            ::close(fd);
            continue;
        }
        out.m_locks.push_back(fd);
        out.files.push_back(path.filename().string());
        contents.push_back(Parse(text));
        adopted.insert(contents.back().adopted.begin(), contents.back().adopted.end());
    }
    for (std::size_t i = 0; i < contents.size(); ++i) {
        FileContent& c = contents[i];
        out.badLines += c.badLines;
        // Its envelopes were taken over by a process that died before deleting it.
        if (adopted.count(out.files[i]) != 0) continue;
        // Disjoint runs in order, so one search finds the run a number could be in.
        std::sort(c.done.begin(), c.done.end());
        std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
        for (const auto& run : c.done) {
            if (!runs.empty() && run.first <= runs.back().second + 1)
                runs.back().second = std::max(runs.back().second, run.second);
            else
                runs.push_back(run);
        }
        for (auto& [seq, envelope] : c.queued) {
            auto after =
                std::upper_bound(runs.begin(), runs.end(), std::make_pair(seq, UINT64_MAX));
            const bool finished = after != runs.begin() && seq <= std::prev(after)->second;
            if (!finished) out.envelopes.push_back(std::move(envelope));
        }
    }
    return out;
}

void LogQueueFile::AppendLine(std::string& out, char kind, std::string_view payload) {
    const std::size_t start = out.size();
    out.append("00000000 ");
    out += kind;
    out += ' ';
    out.append(payload);
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x",
                  static_cast<unsigned>(Checksum(std::string_view(out).substr(start + 9))));
    out.replace(start, 8, sum);
    out += '\n';
}

void LogQueueFile::WriteLine(char kind, std::string_view payload) {
    if (m_fd < 0) return;
    m_line.clear();
    AppendLine(m_line, kind, payload);
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    if (!WriteAll(m_fd, m_line)) {
        const int err = errno;
        // A part of a line would run into the next one: cut it off.
        const bool cut = before >= 0 && ::ftruncate(m_fd, before) == 0;
        if (!m_failed || !cut)
            engine::Log::Error("[LogManager] cannot write the send queue file " + m_path + ": " +
                               std::strerror(err) + "; queued records may not survive a kill");
        m_failed = true;
        return;
    }
    ++m_lines;
    if (m_unsynced++ == 0) m_firstUnsyncedAt = m_now ? m_now() : SteadySeconds();
    if (m_unsynced >= kSyncLines) Sync();
}

void LogQueueFile::Queued(std::uint64_t seq, std::string_view envelope) {
    // Envelopes are one line of JSON; a line end inside one would split it.
    if (envelope.find('\n') != std::string_view::npos) return;
    std::string payload = std::to_string(seq);
    payload += ' ';
    payload.append(envelope);
    WriteLine('E', payload);
}

void LogQueueFile::Done(char kind, const std::vector<std::uint64_t>& seqs) {
    if (seqs.empty()) return;
    std::string runs;
    std::size_t i = 0;
    while (i < seqs.size()) {
        std::size_t j = i;
        while (j + 1 < seqs.size() && seqs[j + 1] == seqs[j] + 1)
            ++j;
        if (!runs.empty()) runs += ',';
        runs += std::to_string(seqs[i]) + "-" + std::to_string(seqs[j]);
        i = j + 1;
    }
    WriteLine(kind, runs);
}

void LogQueueFile::TakeOver(Leftovers& leftovers, std::uint64_t firstSeq) {
    if (leftovers.files.empty()) return;
    std::string block;
    AppendLine(block, 'B', {});
    std::uint64_t seq = firstSeq;
    for (const std::string& envelope : leftovers.envelopes)
        AppendLine(block, 'E', std::to_string(seq++) + " " + envelope);
    for (const std::string& name : leftovers.files)
        AppendLine(block, 'A', name);
    AppendLine(block, 'C', {});
    if (m_fd < 0) return;
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    if (!WriteAll(m_fd, block) || ::fdatasync(m_fd) != 0) {
        // Not taken over: the old files stay for a later start, and no part of the block
        // stays in this one.
        const int err = errno;
        if (before >= 0 && ::ftruncate(m_fd, before) != 0) m_failed = true;
        errno = err;
        engine::Log::Error("[LogManager] cannot write the send queue file " + m_path + ": " +
                           std::strerror(errno));
        return;
    }
    m_lines += leftovers.envelopes.size() + leftovers.files.size() + 2;
    m_unsynced = 0;
    // Only once this file says so on disk: a kill before it leaves the old files whole.
    const std::string folder = fs::path(m_path).parent_path().string();
    std::error_code ec;
    for (const std::string& name : leftovers.files)
        fs::remove(folder + "/" + name, ec);
    for (const int fd : leftovers.m_locks)
        ::close(fd);
    leftovers.m_locks.clear();
}

void LogQueueFile::Sync() {
    if (m_fd < 0 || m_unsynced == 0) return;
    ::fdatasync(m_fd);
    m_unsynced = 0;
}

void LogQueueFile::SyncIfDue() {
    if (m_unsynced > 0 && (m_now ? m_now() : SteadySeconds()) - m_firstUnsyncedAt >= kSyncSeconds)
        Sync();
}

void LogQueueFile::CompactIfWorth(std::size_t liveCount,
                                  const std::function<std::vector<Entry>()>& live) {
    if (m_fd < 0 || m_lines < static_cast<std::size_t>(kCompactLines) || m_lines < 4 * liveCount)
        return;
    std::string text;
    const std::vector<Entry> entries = live();
    for (const auto& [seq, envelope] : entries) {
        std::string payload = std::to_string(seq);
        payload += ' ';
        payload.append(envelope);
        AppendLine(text, 'E', payload);
    }
    // The new file is written and locked beside the old one, then renamed over it: a kill
    // leaves one of the two whole.
    const std::string part = m_path + ".part";
    const int fd = LockFile(part, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);
    if (fd < 0) return;
    if (!WriteAll(fd, text) || ::fdatasync(fd) != 0 ||
        ::rename(part.c_str(), m_path.c_str()) != 0) {
        ::unlink(part.c_str());
        ::close(fd);
        return;
    }
    SyncFolder(fs::path(m_path).parent_path().string());
    ::close(m_fd);
    m_fd = fd;
    m_lines = entries.size();
    m_unsynced = 0;
}

void LogQueueFile::Remove() {
    if (m_fd < 0) return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace TovoGame
