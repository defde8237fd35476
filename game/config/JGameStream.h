#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace CsvHelper {

/// The source a table is read from: a byte stream over an open file or over an
/// in-memory copy of the table's bytes. Typed values are little-endian; a string is a
/// 32-bit byte count followed by its UTF-8 bytes.
class JGameStream {
public:
    /// Keeps the stream.
    explicit JGameStream(std::unique_ptr<std::iostream> stream);
    /// Keeps the bytes and opens an in-memory read stream over them.
    explicit JGameStream(std::string bytes);
    /// A byte array of that size and no stream.
    explicit JGameStream(int bufferSize);
    ~JGameStream();
    JGameStream(const JGameStream&) = delete;
    JGameStream& operator=(const JGameStream&) = delete;

    /// The stream's length; without a stream the byte array's; 0 without either.
    long Lenght() const;
    void Close();
    std::iostream* GetStream() { return m_stream.get(); }
    std::string* GetBuffer() { return m_byte.get(); }
    /// Moves the stream position when the offset lies inside the stream.
    void Seek(int offset);

    /// Bytes read, at most `count`.
    size_t Read(char* data, size_t count);
    void Write(std::string_view data);
    /// Everything from the current position to the end. Over an in-memory stream this
    /// is a view of the kept bytes (no copy); `scratch` holds a file's bytes otherwise.
    std::string_view ReadToEnd(std::string& scratch);

    int32_t ReadInt();
    uint32_t ReadUInt();
    int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    bool ReadBool();
    std::string ReadString();
    engine::Vec2 ReadVector2();
    engine::Vec3 ReadVector3();
    engine::Color ReadColor();

    void WriteInt(int32_t v);
    void WriteUInt(uint32_t v);
    void WriteLong(int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBool(bool v);
    void WriteString(std::string_view v);
    void WriteVector2(engine::Vec2 v);
    void WriteVector3(engine::Vec3 v);
    void WriteColor(const engine::Color& v);

private:
    class MemoryBuf;

    template <class T>
    T ReadRaw();
    template <class T>
    void WriteRaw(T v);

    std::unique_ptr<std::string> m_byte;      // null when made over a stream
    std::unique_ptr<MemoryBuf> m_memory;      // the in-memory stream's buffer
    std::unique_ptr<std::iostream> m_stream;  // null if none
};

}  // namespace CsvHelper
