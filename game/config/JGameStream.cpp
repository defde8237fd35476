/*
 * Reads and writes typed values through one iostream, which is either handed in or built over a
 * byte string that the object owns. The typed calls end in Read and Write, which do nothing when
 * there is no stream. In the in-memory case the buffer points straight into the string, so the
 * string must not be resized or replaced while the stream is open. Close drops the stream but
 * keeps the bytes.
 */
#include "game/config/JGameStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <istream>
#include <streambuf>

namespace CsvHelper {

// A read-write stream buffer over the kept bytes; writes stay inside them.
class JGameStream::MemoryBuf : public std::streambuf {
public:
    // The read and write areas both cover the whole string. A write past its end fails, because
    // nothing here makes the buffer grow.
    explicit MemoryBuf(std::string& bytes) {
        char* begin = bytes.data();
        setg(begin, begin, begin + bytes.size());
        setp(begin, begin + bytes.size());
    }
    std::string_view Rest() const { return {gptr(), static_cast<size_t>(egptr() - gptr())}; }
    void SkipAll() { setg(eback(), egptr(), egptr()); }

protected:
    // Moves the read and write positions together, whichever one was asked for; relative offsets
    // count from the read position. In a 10-byte buffer read up to 4, an offset of +3 leads to 7,
    // while end +1 is refused with -1 and moves nothing.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        const off_type size = egptr() - eback();
        off_type base = dir == std::ios_base::beg   ? 0
                        : dir == std::ios_base::end ? size
                                                    : gptr() - eback();
        const off_type target = base + off;
        if (target < 0 || target > size) return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        // setp puts the write position back at the start, so pbump can then advance it by the full
        // target.
        setp(pbase(), epptr());
        pbump(static_cast<int>(target));
        return pos_type(target);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

JGameStream::JGameStream(std::unique_ptr<std::iostream> stream) : m_stream(std::move(stream)) {}

// The members are declared in the order bytes, buffer, stream, so each exists before the next one
// points at it, and destruction runs the other way round.
JGameStream::JGameStream(std::string bytes)
    : m_byte(std::make_unique<std::string>(std::move(bytes))),
      m_memory(std::make_unique<MemoryBuf>(*m_byte)),
      m_stream(std::make_unique<std::iostream>(m_memory.get())) {}

JGameStream::JGameStream(int bufferSize)
    : m_byte(std::make_unique<std::string>(static_cast<size_t>(bufferSize > 0 ? bufferSize : 0),
                                           '\0')) {}

// Defined here because destroying m_memory needs the complete MemoryBuf type.
JGameStream::~JGameStream() = default;

long JGameStream::Lenght() const {
    if (m_stream) {
        if (m_memory) return static_cast<long>(m_byte->size());
        auto* buf = m_stream->rdbuf();
        if (buf == nullptr) return 0;
        // The length is found by seeking to the end, so the read position is saved first and put
        // back afterwards. A stream that cannot seek yields -1, reported as 0.
        const auto here = buf->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        const auto end = buf->pubseekoff(0, std::ios_base::end, std::ios_base::in);
        buf->pubseekpos(here, std::ios_base::in);
        return end < 0 ? 0 : static_cast<long>(end);
    }
    return m_byte ? static_cast<long>(m_byte->size()) : 0;
}

// The stream goes first because it holds a pointer to the buffer. Afterwards Lenght reports the
// kept bytes, or 0 if there are none.
void JGameStream::Close() {
    m_stream.reset();
    m_memory.reset();
}

void JGameStream::Seek(int offset) {
    if (!m_stream || offset < 0 || offset > Lenght()) return;
    // A read that ran into the end leaves the fail flag set, and seekg and seekp would then do
    // nothing.
    m_stream->clear();
    m_stream->seekg(offset);
    m_stream->seekp(offset);
}

size_t JGameStream::Read(char* data, size_t count) {
    if (!m_stream) return 0;
    // A short read sets the fail flag, so gcount gives the real number of bytes; further reads
    // return 0 until Seek clears the flag.
    m_stream->read(data, static_cast<std::streamsize>(count));
    return static_cast<size_t>(m_stream->gcount());
}

void JGameStream::Write(std::string_view data) {
    if (m_stream) m_stream->write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string_view JGameStream::ReadToEnd(std::string& scratch) {
    if (!m_stream) return {};
    if (m_memory) {
        // The view must be taken before SkipAll moves the read position to the end. It stays valid
        // only while the kept string is left alone.
        const std::string_view rest = m_memory->Rest();
        m_memory->SkipAll();
        return rest;
    }
    scratch.clear();
    char chunk[65536];
    // The last, partly filled chunk makes read fail with a count above 0, so the count is tested
    // as well; the following pass gets 0 and ends the loop.
    while (m_stream->read(chunk, sizeof chunk) || m_stream->gcount() > 0)
        scratch.append(chunk, static_cast<size_t>(m_stream->gcount()));
    return scratch;
}

template <class T>
T JGameStream::ReadRaw() {
    // Zero-filled so that bytes missing at the end count as 0: ReadInt with just the byte 05 left
    // returns 5.
    char raw[sizeof(T)] = {};
    Read(raw, sizeof raw);
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof raw);
    T v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}

template <class T>
void JGameStream::WriteRaw(T v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof v);
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof raw);
    Write({raw, sizeof raw});
}

int32_t JGameStream::ReadInt() {
    return ReadRaw<int32_t>();
}
uint32_t JGameStream::ReadUInt() {
    return ReadRaw<uint32_t>();
}
int64_t JGameStream::ReadLong() {
    return ReadRaw<int64_t>();
}
float JGameStream::ReadFloat() {
    return ReadRaw<float>();
}
double JGameStream::ReadDouble() {
    return ReadRaw<double>();
}
bool JGameStream::ReadBool() {
    return ReadRaw<uint8_t>() != 0;
}
std::string JGameStream::ReadString() {
    // A count of zero or less gives an empty string. If fewer bytes arrive than the count
    // promises, the string is cut to those that did.
    const int32_t count = ReadInt();
    if (count <= 0) return {};
    std::string s(static_cast<size_t>(count), '\0');
    s.resize(Read(s.data(), s.size()));
    return s;
}
engine::Vec2 JGameStream::ReadVector2() {
    const float x = ReadFloat();
    return {x, ReadFloat()};
}
engine::Vec3 JGameStream::ReadVector3() {
    const float x = ReadFloat();
    const float y = ReadFloat();
    return {x, y, ReadFloat()};
}
engine::Color JGameStream::ReadColor() {
    const float r = ReadFloat();
    const float g = ReadFloat();
    const float b = ReadFloat();
    return {r, g, b, ReadFloat()};
}

void JGameStream::WriteInt(int32_t v) {
    WriteRaw(v);
}
void JGameStream::WriteUInt(uint32_t v) {
    WriteRaw(v);
}
void JGameStream::WriteLong(int64_t v) {
    WriteRaw(v);
}
void JGameStream::WriteFloat(float v) {
    WriteRaw(v);
}
void JGameStream::WriteDouble(double v) {
    WriteRaw(v);
}
void JGameStream::WriteBool(bool v) {
    WriteRaw<uint8_t>(v ? 1 : 0);
}
void JGameStream::WriteString(std::string_view v) {
    WriteInt(static_cast<int32_t>(v.size()));
    Write(v);
}
void JGameStream::WriteVector2(engine::Vec2 v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
}
void JGameStream::WriteVector3(engine::Vec3 v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}
void JGameStream::WriteColor(const engine::Color& v) {
    WriteFloat(v.r);
    WriteFloat(v.g);
    WriteFloat(v.b);
    WriteFloat(v.a);
}

}  // namespace CsvHelper
