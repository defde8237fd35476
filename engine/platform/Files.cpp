/*
 * Wraps POSIX file calls so that failures surface as filesystem_error with the errno of the call.
 * Reads and writes go through Fd, which owns one descriptor, and writers call Close themselves to
 * see its error. WriteAtomic builds its temporary names with TempSibling, and
 * RemoveStaleTemporaries recognises them with TempSiblingPid, so the two name formats have to
 * change together.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <string>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The error number comes in as an argument, so it is captured before building the exception can
// change errno.
[[noreturn]] void Fail(const char* what, const fs::path& file, int err) {
    throw fs::filesystem_error(what, file, std::error_code(err, std::generic_category()));
}

class Fd {
public:
    Fd(const fs::path& file, int flags, const char* what) : m_file(file) {
        // The mode counts only when O_CREAT makes a new file, and the umask narrows it further.
        m_fd = ::open(file.c_str(), flags | O_CLOEXEC, 0644);
        if (m_fd < 0) Fail(what, file, errno);
    }
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    void WriteAll(const void* data, size_t size) {
        const auto* p = static_cast<const char*>(data);
        while (size > 0) {
            // write may take fewer bytes than asked, so the loop moves on by what was accepted. A
            // call interrupted by a signal is simply repeated.
            const ssize_t n = ::write(m_fd, p, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail("write", m_file, errno);
            }
            p += n;
            size -= static_cast<size_t>(n);
        }
    }

    void Sync() {
        if (::fsync(m_fd) != 0) Fail("fsync", m_file, errno);
    }

    /// Close reports late write errors (NFS, quotas); the destructor would swallow them.
    void Close() {
        const int fd = m_fd;
        // The member is cleared before the call, so the destructor does not close the number again
        // when this throws; by then it could belong to another file.
        m_fd = -1;
        if (::close(fd) != 0) Fail("close", m_file, errno);
    }

    template <class Buffer>
    Buffer ReadAll() {
        Buffer out;
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail("read", m_file, errno);
            }
            // Reading runs until read returns 0 and asks for no file size, which matters for /proc
            // files, as they report a size of 0.
            if (n == 0) break;
            out.insert(out.end(), chunk, chunk + n);
        }
        return out;
    }

private:
    fs::path m_file;
    int m_fd = -1;
};

constexpr std::string_view kTempMark = ".tmp";

fs::path TempSibling(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = file;
    // The first temporary for "save.dat" in process 4312 is "save.dat.tmp4312_0". The process id
    // separates processes and the atomic counter separates threads and repeated writes. Staying in
    // the same folder keeps the later rename within one file system, which rename requires.
    tmp += std::string(kTempMark) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    return tmp;
}

// The writer's process id when `name` ends like a TempSibling name (".tmp<pid>_<n>"), else 0.
long TempSiblingPid(std::string_view name) {
    // The last mark counts, so "a.tmp1.tmp42_3" yields 42. A name that starts with its only mark
    // has no target name in front and is refused.
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view rest = name.substr(mark + kTempMark.size());
    const size_t underscore = rest.find('_');
    if (underscore == 0 || underscore == std::string_view::npos || underscore + 1 == rest.size())
        return 0;
    const auto digits = [](std::string_view s) {
        // Up to 18 digits fit a 64-bit long, so the stol below cannot overflow there.
        return s.size() <= 18 && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, underscore)) || !digits(rest.substr(underscore + 1))) return 0;
    return std::stol(std::string(rest.substr(0, underscore)));
}

// A completed rename survives a power cut only once the folder itself is on disk. Best
// effort: the new content is in place whatever this step gives, so it does not fail the write.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::vector<std::uint8_t> Files::ReadBytes(const fs::path& file) {
    Fd fd(file, O_RDONLY, "open");
    return fd.ReadAll<std::vector<std::uint8_t>>();
}

std::string Files::ReadText(const fs::path& file) {
    Fd fd(file, O_RDONLY, "open");
    return fd.ReadAll<std::string>();
}

void Files::Write(const fs::path& file, std::span<const std::uint8_t> data) {
    Fd fd(file, O_WRONLY | O_CREAT | O_TRUNC, "open");
    fd.WriteAll(data.data(), data.size());
    fd.Close();
}

void Files::Write(const fs::path& file, std::string_view text) {
    Fd fd(file, O_WRONLY | O_CREAT | O_TRUNC, "open");
    fd.WriteAll(text.data(), text.size());
    fd.Close();
}

void Files::Append(const fs::path& file, std::string_view text) {
    Fd fd(file, O_WRONLY | O_CREAT | O_APPEND, "open");
    fd.WriteAll(text.data(), text.size());
    fd.Close();
}

void Files::WriteAtomic(const fs::path& file, std::span<const std::uint8_t> data) {
    WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void Files::WriteAtomic(const fs::path& file, std::string_view text) {
    const fs::path tmp = TempSibling(file);
    try {
        // O_EXCL makes the open fail instead of writing into a file that already has this name.
        Fd fd(tmp, O_WRONLY | O_CREAT | O_EXCL, "open");
        fd.WriteAll(text.data(), text.size());
        // The content must be on disk before the rename, or a power cut could leave the final name
        // pointing at a partly written file.
        fd.Sync();
        fd.Close();
        // rename swaps the name in one step, replacing an existing target. If this or an earlier
        // step throws, Fd has closed its descriptor by the time the handler unlinks the temporary
        // file.
        if (::rename(tmp.c_str(), file.c_str()) != 0) Fail("rename", file, errno);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    SyncFolder(file.parent_path());
}

int Files::RemoveStaleTemporaries(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    const long self = static_cast<long>(::getpid());
    // The error_code forms keep the walk from throwing: a folder that cannot be opened or a failed
    // step ends the loop, and the count so far is returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        // is_regular_file follows links, so symlinks need their own test to be left alone.
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        // Signal 0 delivers nothing and only probes whether the process exists. This process's own
        // files are kept because another thread may be writing them, while an id too large for
        // pid_t skips the probe and its file is removed.
        const long pid = TempSiblingPid(it->path().filename().native());
        // A writer that still runs is left to finish; its own rename removes the file.
        if (pid <= 0 || pid == self ||
            (pid <= std::numeric_limits<pid_t>::max() && ::kill(static_cast<pid_t>(pid), 0) == 0))
            continue;
        std::error_code removeEc;
        if (fs::remove(it->path(), removeEc)) ++removed;
    }
    return removed;
}

bool Files::Remove(const fs::path& file) {
    if (::unlink(file.c_str()) == 0) return true;
    // errno has to be read straight after unlink. A missing file gives false; other errors throw.
    if (errno == ENOENT) return false;
    Fail("unlink", file, errno);
}

void Files::Rename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("rename", from, errno);
}

void Files::CreateDirectories(const fs::path& dir) {
    fs::create_directories(dir);  // throws filesystem_error; an existing folder is fine
}

std::vector<fs::path> Files::List(const fs::path& dir, std::string_view pattern) {
    std::vector<fs::path> out;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && MatchPattern(entry.path().filename().native(), pattern))
            out.push_back(entry.path());
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end(),
              [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return out;
}

// Walks name and pattern together and remembers the latest '*'. For "aXbc" and "a*c", 'a' matches,
// the star first takes nothing, then grows over 'X' and 'b' until 'c' matches and both ends are
// reached.
bool Files::MatchPattern(std::string_view name, std::string_view pattern) {
    // Iterative glob with one backtrack point: linear in practice, no recursion.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and matching resumes just
            // behind it. Earlier stars need no retry, since their shortest match leaves the most
            // text for the rest.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars may remain, each matching nothing: "ab" fits "ab*" but
    // not "ab?".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace engine
