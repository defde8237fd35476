/*
 * Wraps the C entry points of a native library in calls that take strings and spans. A wrapper
 * first asks whether encryption is bypassed, then fetches its entry through ENTRY, which brings
 * the library's key up to date before handing back the function pointer. Results land in
 * fixed-size zeroed buffers and are copied out up to the first zero byte. The key record, the two
 * URL buffers and the two string builders are function-local statics without locks, so calls must
 * not overlap.
 */
#include "game/services/ExternalLib.h"

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/NativeLibrary.h"
#include "game/services/ServiceSettings.h"

namespace game {
namespace {

// The C entry points of crypt_compress.
using ToolInit = int();
using ToolSetKey = int(const unsigned char*, int);
using FileEntry = int(const char*, const char*);
using EncryptUrlEntry = int(const char*, char*, int, char*, int);
using DecryptUrlEntry = int(const char*, char*, int);
using ContentEntry = int(const char*, unsigned, char*, unsigned, char*, int);
using ZipEntry = int(const char*, unsigned, char*, unsigned);
using UnzipEntry = int(const unsigned char*, unsigned, unsigned char*, unsigned);

constexpr int kUrlBufferSize = 4 * ExternalLib::GET_PARAM_LENGTH;  // 327840

engine::NativeLibrary& Library() {
    static engine::NativeLibrary library("crypt_compress");
    return library;
}

/// Hands the library the key of the settings whenever that setting has changed since it
/// last did (the library keeps one key for all its entries).
void SyncKey() {
    // Holds the last key the library accepted; it has no value before the first success, so the
    // first call does the full work.
    static std::optional<std::string> keySent;
    const std::string& key = ServiceSettings::Current().cryptCompressKey;
    if (keySent == key) return;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Two digits make one byte, high half first: "a7" gives 10 << 4 | 7 = 167. A character that is
    // not a hexadecimal digit ends the loop early and leaves fewer than 32 bytes.
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < key.size(); i += 2) {
        const int hi = nibble(key[i]), lo = nibble(key[i + 1]);
        if (hi < 0 || lo < 0) break;
        bytes.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    // Both tests are needed: the length test rejects keys of another size, including an odd
    // trailing digit the loop skipped, and the byte count catches a 64-character key with a bad
    // digit in it.
    if (key.size() != 64 || bytes.size() != 32)
        throw std::invalid_argument("cryptCompressKey must be 64 hexadecimal digits");
    auto* setKey = Library().Function<ToolSetKey>("tool_set_key");
    if (setKey(bytes.data(), static_cast<int>(bytes.size())) != 0)
        throw std::runtime_error("crypt_compress refused the key");
    // Recorded last, so a key that was malformed or refused is tried again, and throws again, on
    // the next call.
    keySent = key;
}

/// An entry of the library, resolved on its first use, with the current key in place.
template <class Fn>
Fn* Entry(const char* name, Fn*& slot) {
    // Runs on every call, not just when the symbol is resolved, so a changed key setting takes
    // effect with the next entry used. If it throws, the entry is not called.
    SyncKey();
    if (slot == nullptr) slot = Library().Function<Fn>(name);
    return slot;
}

// Every expansion is a separate lambda with its own static slot, so a pointer is cached per place
// of use and always has the type named there. The slot starts as null because it is static.
#define ENTRY(type, name)          \
    [] {                           \
        static type* slot;         \
        return Entry(#name, slot); \
    }()

// True when the wrapper should skip the library: WITH_ENCRYPT is off and the caller did not force
// the call. With WITH_ENCRYPT on, `force` makes no difference.
bool Passes(bool force) {
    return !ExternalLib::WITH_ENCRYPT && !force;
}

/// The two unmanaged URL buffers, made on first use and kept for the process.
char* UrlOut() {
    static const std::unique_ptr<char[]> buffer(new char[kUrlBufferSize]());
    return buffer.get();
}
char* UrlTemp() {
    static const std::unique_ptr<char[]> buffer(new char[kUrlBufferSize]());
    return buffer.get();
}

/// A text builder of GET_PARAM_LENGTH characters.
struct Builder {
    // Heap storage filled with zeros, so a result shorter than the buffer is already terminated.
    std::vector<char> chars = std::vector<char>(ExternalLib::GET_PARAM_LENGTH, '\0');
    void Clear() { std::fill(chars.begin(), chars.end(), '\0'); }
    std::string Text() const {
        // The length is bounded by the buffer, so a result that fills it completely, with no zero
        // byte, is still read within its limits.
        return std::string(chars.data(), strnlen(chars.data(), chars.size()));
    }
    char* data() { return chars.data(); }
    unsigned size() const { return static_cast<unsigned>(chars.size()); }
};

Builder& SbOut() {
    static Builder b;
    return b;
}
Builder& SbTmp() {
    static Builder b;
    return b;
}

}  // namespace

// Goes through ENTRY like the other wrappers, so the key is handed over before tool_init runs.
int ExternalLib::EncryptInit(bool force) {
    if (Passes(force)) return 0;
    return ENTRY(ToolInit, tool_init)();
}

// When bypassed it returns before touching either path, so no output file is produced.
int ExternalLib::EncryptFile(const std::string& in_file, const std::string& out_file, bool force) {
    if (Passes(force)) return 0;
    return ENTRY(FileEntry, encrypt_file)(in_file.c_str(), out_file.c_str());
}

int ExternalLib::DecryptFile(const std::string& in_file, const std::string& out_file, bool force) {
    if (Passes(force)) return 0;
    return ENTRY(FileEntry, decrypt_file)(in_file.c_str(), out_file.c_str());
}

int ExternalLib::EncryptUrl(const std::string& in_url, std::string& out_url, bool force) {
    if (Passes(force)) {
        out_url = in_url;
        return 0;
    }
    // The library gets a result buffer and a separate work buffer of the same size; the result is
    // copied into out_url whatever the code says, so callers must look at the code.
    const int code = ENTRY(EncryptUrlEntry, encrypt_url)(in_url.c_str(), UrlOut(), kUrlBufferSize,
                                                         UrlTemp(), kUrlBufferSize);
    out_url.assign(UrlOut(), strnlen(UrlOut(), kUrlBufferSize));
    return code;
}

int ExternalLib::DecryptUrl(const std::string& in_url, std::string& out_url, bool force) {
    // Cleared before in_url is read, so the two arguments must be different strings.
    out_url.clear();
    if (Passes(force)) {
        out_url = in_url;
        return 0;
    }
    // This entry takes a single buffer, and the second URL buffer serves as its output here.
    const int code = ENTRY(DecryptUrlEntry, decrypt_url)(in_url.c_str(), UrlTemp(), kUrlBufferSize);
    out_url.assign(UrlTemp(), strnlen(UrlTemp(), kUrlBufferSize));
    return code;
}

int ExternalLib::EncryptContent(std::string_view in, std::string& out, bool force) {
    out.clear();
    if (Passes(force)) {
        out = in;
        return 0;
    }
    // Fresh builders for each call, unlike the shared pair of EncryptString, so nothing is left
    // over from an earlier result.
    Builder result, scratch;
    const int code = ENTRY(ContentEntry, encrypt_content)(
        in.data(), static_cast<unsigned>(in.size()), result.data(), result.size(), scratch.data(),
        static_cast<int>(scratch.size()));
    out = result.Text();
    return code;
}

int ExternalLib::DecryptContent(std::string_view in, std::string& out, bool force) {
    out.clear();
    if (Passes(force)) {
        out = in;
        return 0;
    }
    Builder result, scratch;
    const int code = ENTRY(ContentEntry, decrypt_content)(
        in.data(), static_cast<unsigned>(in.size()), result.data(), result.size(), scratch.data(),
        static_cast<int>(scratch.size()));
    out = result.Text();
    return code;
}

int ExternalLib::DecryptContent(std::span<const std::uint8_t> in, int in_len,
                                std::span<std::uint8_t> out, bool force) {
    // The sign is tested first because a negative length cast to size_t would become a huge
    // number.
    if (in_len < 0 || static_cast<size_t>(in_len) > in.size())
        throw std::out_of_range("DecryptContent: in_len outside the input");
    if (Passes(force)) {
        // Equality is refused too, since the closing zero needs one more byte: 10 input bytes need
        // an output of at least 11.
        if (static_cast<size_t>(in_len) >= out.size())
            throw std::out_of_range("DecryptContent: the output is too small");
        std::memcpy(out.data(), in.data(), static_cast<size_t>(in_len));
        out[static_cast<size_t>(in_len)] = 0;
        return 0;
    }
    // Work space for the library; the plain bytes go directly into the caller's `out`, with its
    // size passed as the limit.
    std::vector<char> scratch(static_cast<size_t>(GET_PARAM_LENGTH), '\0');
    return ENTRY(ContentEntry, decrypt_content)(
        reinterpret_cast<const char*>(in.data()), static_cast<unsigned>(in_len),
        reinterpret_cast<char*>(out.data()), static_cast<unsigned>(out.size()), scratch.data(),
        static_cast<int>(scratch.size()));
}

int ExternalLib::ZipContent(std::string_view in, std::string& out, bool force) {
    out.clear();
    if (Passes(force)) {
        out = in;
        return 0;
    }
    Builder result;
    const int code = ENTRY(ZipEntry, zip_content)(in.data(), static_cast<unsigned>(in.size()),
                                                  result.data(), result.size());
    out = result.Text();
    return code;
}

int ExternalLib::UnzipContent(std::span<const std::uint8_t> in, int in_len,
                              std::span<std::uint8_t> out, bool force) {
    // The same bounds as the byte form of DecryptContent, checked before the bypass so that both
    // routes reject a bad length.
    if (in_len < 0 || static_cast<size_t>(in_len) > in.size())
        throw std::out_of_range("UnzipContent: in_len outside the input");
    if (Passes(force)) {
        if (static_cast<size_t>(in_len) >= out.size())
            throw std::out_of_range("UnzipContent: the output is too small");
        std::memcpy(out.data(), in.data(), static_cast<size_t>(in_len));
        out[static_cast<size_t>(in_len)] = 0;
        return 0;
    }
    return ENTRY(UnzipEntry, unzip_content)(in.data(), static_cast<unsigned>(in_len), out.data(),
                                            static_cast<unsigned>(out.size()));
}

// Does not consult WITH_ENCRYPT: non-empty text goes to the library even when the other wrappers
// pass their input through.
std::string ExternalLib::EncryptString(const std::string& str) {
    if (str.empty()) return {};
    Builder& out = SbOut();
    Builder& tmp = SbTmp();
    // The builders are reused between calls, and Text() stops at the first zero, so old characters
    // must be wiped or the tail of a longer earlier result could follow a shorter one.
    out.Clear();
    tmp.Clear();
    const int code = ENTRY(ContentEntry, encrypt_content)(
        str.c_str(), static_cast<unsigned>(str.size()), out.data(), out.size(), tmp.data(),
        static_cast<int>(tmp.size()));
    engine::Log::Error("EncryptString code " + std::to_string(code));
    // Text() returns a copy, so the caller's string survives the next use of the shared builder.
    return out.Text();
}

// Shares its two builders with EncryptString and likewise ignores WITH_ENCRYPT; the entry's code
// is dropped, so a caller sees just the resulting text.
std::string ExternalLib::DecryptString(const std::string& str) {
    if (str.empty()) return {};
    Builder& out = SbOut();
    Builder& tmp = SbTmp();
    out.Clear();
    tmp.Clear();
    ENTRY(ContentEntry, decrypt_content)
    (str.c_str(), static_cast<unsigned>(str.size()), out.data(), out.size(), tmp.data(),
     static_cast<int>(tmp.size()));
    return out.Text();
}

}  // namespace game
