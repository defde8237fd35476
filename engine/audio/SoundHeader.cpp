/*
 * Reads the shape and length of WAV and Ogg Vorbis sounds from their raw header bytes and refuses
 * values outside fixed bounds. Both public readers go through ReadAny, which resets the result and
 * picks a parser by the first four bytes. The parsers fill the result as they go, so after a
 * failure it can be partly filled. ReadFile loads just the two ends of the file, and with a time
 * limit it also decodes Ogg sound to measure it.
 */
#include "engine/audio/SoundHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets/Package.h"
#include "engine/audio/VorbisStream.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;
constexpr size_t kHeadBytes = 64 * 1024;
constexpr size_t kTailBytes = 64 * 1024;

// Reads little-endian whatever the machine's byte order: bytes 44 AC give 0xAC44, or 44100. The
// cast to uint8_t stops a byte above 0x7F from being sign-extended. Nothing here checks the range,
// so the caller must know that at + 1 lies inside the view.
uint32_t Le16(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}
uint32_t Le32(std::string_view b, size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}
int64_t Le64(std::string_view b, size_t at) {
    return static_cast<int64_t>(uint64_t(Le32(b, at)) | uint64_t(Le32(b, at + 4)) << 32);
}

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Both parsers call this before they divide by the rate, so a rate of 0 never reaches a division.
bool CheckShape(const SoundHeader& h, std::string& error) {
    if (h.channels < 1 || h.channels > kMaxChannels)
        return Fail(error, h.format + " header gives " + std::to_string(h.channels) +
                               " channels (1 to " + std::to_string(kMaxChannels) + " play)");
    if (h.rate < 1 || h.rate > kMaxRate)
        return Fail(error, h.format + " header gives a rate of " + std::to_string(h.rate) +
                               " Hz (1 to " + std::to_string(kMaxRate) + " play)");
    return true;
}

bool ReadWav(std::string_view head, size_t fileSize, SoundHeader& h, std::string& error) {
    h.format = "WAV";
    if (head.size() < 12 || head.substr(8, 4) != "WAVE")
        return Fail(error, "not a WAV file (no RIFF WAVE header)");
    bool haveFormat = false;
    uint32_t tag = 0, blockAlign = 0;
    // Walks the chunks after the 12-byte RIFF header. Only chunks whose own 8-byte header lies
    // inside head are seen, so the data chunk must begin within it.
    for (size_t at = 12; at + 8 <= head.size();) {
        const std::string_view id = head.substr(at, 4);
        const uint32_t size = Le32(head, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > head.size())
                return Fail(error, "WAV format chunk is cut short");
            tag = Le16(head, body);
            h.channels = static_cast<int>(Le16(head, body + 2));
            // Capped before the cast so that a huge rate stays positive; CheckShape then refuses
            // it as above kMaxRate.
            h.rate = static_cast<int>(std::min<uint32_t>(Le32(head, body + 4), INT32_MAX));
            blockAlign = Le16(head, body + 12);
            h.bits = static_cast<int>(Le16(head, body + 14));
            if (tag == 0xFFFE && size >= 40 && body + 26 <= head.size())
                tag = Le16(head, body + 24);  // extensible: the real format's tag
            haveFormat = true;
        } else if (id == "data") {
            // The walk ends at the data chunk, so the format must be known by then.
            if (!haveFormat) return Fail(error, "WAV data comes before its format chunk");
            if (!CheckShape(h, error)) return false;
            const bool pcm = tag == 1, real = tag == 3, law = tag == 6 || tag == 7;
            const bool adpcm = tag == 2 || tag == 0x11;
            if ((pcm && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) ||
                (real && h.bits != 32 && h.bits != 64) || (law && h.bits != 8) ||
                (adpcm && h.bits != 4))
                return Fail(error, "WAV header gives " + std::to_string(h.bits) +
                                       " bits per sample for its format");
            if (!pcm && !real && !law && !adpcm)
                return Fail(error, "WAV sample format " + std::to_string(tag) + " is not played");
            // For uncompressed sound a block is one frame: 2 channels of 16 bits must give 4
            // bytes. ADPCM packs many frames in a block, so there it only has to be above 0.
            if (blockAlign == 0 || ((pcm || real || law) &&
                                    blockAlign != static_cast<uint32_t>(h.channels * h.bits / 8)))
                return Fail(error, "WAV block size " + std::to_string(blockAlign) +
                                       " does not fit its channels and bits");
            // The size field can claim more than the file holds, so the smaller of the two counts.
            // For 176400 bytes of 16-bit stereo at 44100 Hz, a frame is 32 bits and the result is
            // 1 second.
            const double bytes = std::min<double>(size, double(fileSize) - double(body));
            const double bitsPerFrame = adpcm ? 4.0 * h.channels : 8.0 * blockAlign;
            h.seconds = std::max(0.0, bytes) * 8 / bitsPerFrame / h.rate;
            return true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6 bytes.
        at = body + size + (size & 1);
        if (at < body) break;  // the size ran past the end of the address space
    }
    return Fail(error, haveFormat ? "WAV has no data chunk" : "WAV has no format chunk");
}

bool ReadVorbis(std::string_view head, std::string_view tail, SoundHeader& h, std::string& error) {
    h.format = "Ogg Vorbis";
    // The first page starts the stream; its one packet is the identification header.
    if (head.size() < 27 || uint8_t(head[4]) != 0 || !(uint8_t(head[5]) & 2))
        return Fail(error, "Ogg file does not start with a stream's first page");
    // Byte 26 counts the entries of the segment table, which follows the 27 fixed bytes. Each
    // entry is one length byte, and their sum is the length of the page's body. One entry of 30
    // puts the packet at offset 28 with length 30.
    const size_t segments = uint8_t(head[26]);
    size_t packet = 27 + segments, length = 0;
    if (packet > head.size()) return Fail(error, "Ogg first page is cut short");
    for (size_t i = 0; i < segments; ++i)
        length += uint8_t(head[27 + i]);
    if (length < 30 || packet + 30 > head.size() || head.substr(packet, 7) != "\x01vorbis")
        return Fail(error, "Ogg file holds no Vorbis sound first");
    const std::string_view id = head.substr(packet, 30);
    if (Le32(id, 7) != 0) return Fail(error, "Vorbis header of an unknown version");
    h.channels = uint8_t(id[11]);
    h.rate = static_cast<int>(std::min<uint32_t>(Le32(id, 12), INT32_MAX));
    // Both block sizes are stored as powers of two in one byte, the small one in the low half:
    // 0xB8 gives 8 and 11, so 256 and 2048 samples. The last bit tested is the framing bit, which
    // must be set.
    const int small = uint8_t(id[28]) & 15, large = uint8_t(id[28]) >> 4;
    if (small < 6 || large > 13 || small > large || !(uint8_t(id[29]) & 1))
        return Fail(error, "Vorbis header gives impossible block sizes");
    if (!CheckShape(h, error)) return false;
    // The length: the position of the stream's last page.
    const uint32_t serial = Le32(head, 14);
    // Searches backwards from the last offset where a whole 27-byte page header fits: a tail of
    // 100 bytes starts at 73. The serial number skips pages of other streams. If no page matches,
    // or its position is negative, seconds stays -1.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (tail.substr(at, 4) != "OggS" || at + 27 > tail.size() || Le32(tail, at + 14) != serial)
            continue;
        const int64_t granule = Le64(tail, at + 6);
        if (granule >= 0) h.seconds = static_cast<double>(granule) / h.rate;
        break;
    }
    return true;
}

bool ReadAny(std::string_view head, std::string_view tail, size_t fileSize, SoundHeader& out,
             std::string& error) {
    out = SoundHeader{};
    error.clear();
    if (head.substr(0, 4) == "RIFF") return ReadWav(head, fileSize, out, error);
    if (head.substr(0, 4) == "OggS") return ReadVorbis(head, tail, out, error);
    return Fail(error, "not a WAV or Ogg Vorbis sound");
}

}  // namespace

bool SoundHeader::Read(std::string_view head, std::string_view tail, SoundHeader& out,
                       std::string& error) {
    // The head stands in for the whole file here, so a WAV's length counts only the data bytes
    // inside it.
    return ReadAny(head, tail, head.size(), out, error);
}

bool SoundHeader::ReadFile(const std::string& file, SoundHeader& out, std::string& error,
                           double maxSeconds) {
    // Opened at the end so that tellg gives the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return Fail(error, "cannot be read");
    const auto size = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
    std::string head(std::min(size, kHeadBytes), '\0'), tail(std::min(size, kTailBytes), '\0');
    in.seekg(0);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // In a file shorter than both buffers together the two ranges overlap; up to 64 KB, each holds
    // the whole file.
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    if (!in) return Fail(error, "cannot be read");
    if (!ReadAny(head, tail, size, out, error)) return false;
    if (maxSeconds > 0 && out.format != "WAV") {
        // A last page may claim any length, and a decoder decodes every packet: the length
        // that counts is what decodes, counted up to just past the limit.
        auto bytes = ReadFileBytes(file);
        VorbisStream stream;
        std::string ignored;
        if (!bytes || !stream.Open(std::make_shared<const std::string>(std::move(*bytes)), ignored))
            return Fail(error, "Ogg Vorbis headers cannot be decoded");
        // One frame past the limit, so that a sound of exactly the limit still passes: 2 seconds
        // at 44100 Hz gives 88201, and 88200 decoded frames stay below it.
        const auto most = static_cast<int64_t>(maxSeconds * out.rate) + 1;
        stream.Limit(most);
        std::vector<float> block(4096 * static_cast<size_t>(out.channels));
        int64_t frames = 0;
        // Read returns less than it was asked for only when the sound has ended, so a short block
        // ends the loop. Starting at 4096 lets the first pass run.
        for (size_t got = 4096; got == 4096;) {
            got = stream.Read(block.data(), 4096);
            frames += static_cast<int64_t>(got);
        }
        out.seconds = static_cast<double>(frames) / out.rate;
        if (frames >= most) {
            char text[96];
            std::snprintf(text, sizeof text, "decodes to more than the limit of %.1f s of sound",
                          maxSeconds);
            return Fail(error, text);
        }
    }
    // An Ogg sound that reaches the limit has already returned above, so this is the check that
    // stops a long WAV.
    if (maxSeconds > 0 && out.seconds > maxSeconds) {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f s of sound, more than the limit of %.1f s",
                      out.seconds, maxSeconds);
        return Fail(error, text);
    }
    return true;
}

}  // namespace engine
