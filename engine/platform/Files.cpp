#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what, const fs::path& file, int err) {
    throw fs::filesystem_error(what, file, std::error_code(err, std::generic_category()));
}

class Fd {
public:
    Fd(const fs::path& file, int flags, const char* what) : m_file(file) {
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
            if (n == 0) break;
            out.insert(out.end(), chunk, chunk + n);
        }
        return out;
    }

private:
    fs::path m_file;
    int m_fd = -1;
};

fs::path TempSibling(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    return tmp;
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
        Fd fd(tmp, O_WRONLY | O_CREAT | O_EXCL, "open");
        fd.WriteAll(text.data(), text.size());
        fd.Sync();
        fd.Close();
        if (::rename(tmp.c_str(), file.c_str()) != 0) Fail("rename", file, errno);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
}

bool Files::Remove(const fs::path& file) {
    if (::unlink(file.c_str()) == 0) return true;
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
    std::sort(out.begin(), out.end(),
              [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return out;
}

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
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace engine
