#pragma once

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

/// Feeds the pages of an Ogg file held in memory, in file order; pages whose checksum
/// fails are skipped by libogg.
class OggPages {
public:
    explicit OggPages(const std::string& bytes) : m_bytes(bytes) { ogg_sync_init(&m_sync); }
    ~OggPages() { ogg_sync_clear(&m_sync); }
    OggPages(const OggPages&) = delete;
    OggPages& operator=(const OggPages&) = delete;

    /// The next page; false at the end of the file.
    bool Next(ogg_page& page) {
        while (ogg_sync_pageout(&m_sync, &page) != 1) {
            if (m_fed >= m_bytes.size()) return false;
            const size_t n = std::min<size_t>(4096, m_bytes.size() - m_fed);
            char* buffer = ogg_sync_buffer(&m_sync, static_cast<long>(n));
            std::memcpy(buffer, m_bytes.data() + m_fed, n);
            ogg_sync_wrote(&m_sync, static_cast<long>(n));
            m_fed += n;
        }
        return true;
    }

private:
    const std::string& m_bytes;
    size_t m_fed = 0;
    ogg_sync_state m_sync{};
};

}  // namespace engine
