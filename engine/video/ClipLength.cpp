/*
 * Works out a clip's length in seconds from the pages of an Ogg file with a Theora stream, without
 * decoding a frame. The path version finds the file in the current package and hands its bytes to
 * the parser. That takes the frame rate from the first Theora header, keeps the last granule of
 * the same stream and divides frames by rate. Failures give 0.
 */
#include "engine/video/ClipLength.h"

#include <cstdint>
#include <cstring>

#include "engine/assets/Package.h"

namespace engine {
namespace {

// Reads `n` bytes, lowest first, by starting at the last: 01 02 gives 0x0201, or 513.
uint64_t Le(const unsigned char* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

}  // namespace

double VideoClipSecondsOfBytes(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    bool found = false;
    uint32_t serial = 0;
    int shift = 0;
    double fps = 0;
    uint64_t lastGranule = 0;
    bool hasGranule = false;
    // Page: "OggS", version, flags, granule (8), serial (4), sequence (4), CRC (4),
    // segment count, segment table, payload.
    for (std::size_t at = 0; at + 27 <= size;) {
        if (std::memcmp(data + at, "OggS", 4) != 0) {
            ++at;  // resynchronise
            continue;
        }
        const unsigned char* page = data + at;
        const int segments = page[26];
        // A page cut off by the end of the data stops the walk; granules from earlier pages still
        // count.
        if (at + 27 + segments > size) break;
        std::size_t body = 0;
        for (int i = 0; i < segments; ++i)
            body += page[27 + i];
        const std::size_t payload = at + 27 + segments;
        if (payload + body > size) break;
        const uint32_t pageSerial = static_cast<uint32_t>(Le(page + 14, 4));
        const uint64_t granule = Le(page + 6, 8);
        // The identification header: 0x80 "theora", then frame rate and keyframe shift.
        if (!found && body >= 42 && data[payload] == 0x80 &&
            std::memcmp(data + payload + 1, "theora", 6) == 0) {
            const unsigned char* h = data + payload;
            // The Theora header stores its numbers highest byte first, unlike the page fields.
            const uint32_t num =
                (uint32_t(h[22]) << 24) | (uint32_t(h[23]) << 16) | (uint32_t(h[24]) << 8) | h[25];
            const uint32_t den =
                (uint32_t(h[26]) << 24) | (uint32_t(h[27]) << 16) | (uint32_t(h[28]) << 8) | h[29];
            shift = ((h[40] & 0x03) << 3) | (h[41] >> 5);
            fps = den ? static_cast<double>(num) / den : 0;
            serial = pageSerial;
            found = true;
        } else if (found && pageSerial == serial && granule != ~uint64_t(0)) {
            // Pages of other streams, such as sound, are skipped by serial, and so is an all-ones
            // granule, which marks a page where no packet ends.
            lastGranule = granule;
            hasGranule = true;
        }
        at = payload + body;
    }
    if (!found || !hasGranule || fps <= 0) return 0;
    // The high bits count frames up to the last keyframe, the low `shift` bits those since: 19205
    // with shift 6 is 300 + 5 = 305 frames.
    const uint64_t frames = (lastGranule >> shift) + (lastGranule & ((uint64_t(1) << shift) - 1));
    return static_cast<double>(frames) / fps;
}

double VideoClipSeconds(std::string_view resourcePath) {
    const Package* package = Package::Current();
    if (!package || resourcePath.empty()) return 0;
    static constexpr std::string_view kVideo[] = {".ogv", ".ogg"};
    const auto found = package->Find(resourcePath, kVideo);
    if (found.fault != Package::Fault::None) return 0;
    const auto bytes = ReadFileBytes(found.file);
    return bytes ? VideoClipSecondsOfBytes(*bytes) : 0;
}

}  // namespace engine
