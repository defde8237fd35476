#pragma once

// UTF-8 decoding as the JSON codecs need it. A structurally complete sequence (lead byte
// and all its continuation bytes) that is overlong, a surrogate or above U+10FFFF counts as
// one invalid character; a sequence cut short counts as one invalid character covering the
// bytes read so far; any other stray byte counts alone. Each invalid character becomes U+FFFD.

#include <cstdint>
#include <cstring>
#include <string>

namespace engine::json::utf8 {

inline constexpr uint32_t kReplacement = 0xFFFD;
inline constexpr uint32_t kInvalid = 0xFFFFFFFF;

/// Decodes one character from p (n > 0 bytes left); returns the bytes it takes and sets cp,
/// which is kInvalid for an invalid character.
inline size_t DecodeOne(const unsigned char* p, size_t n, uint32_t& cp) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t need;
    uint32_t min;
    if (b0 >= 0xC0 && b0 <= 0xDF) {
        need = 1;
        min = 0x80;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        min = 0x800;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF7) {
        need = 3;
        min = 0x10000;
        cp = b0 & 0x07u;
    } else {
        cp = kInvalid;
        return 1;
    }
    size_t i = 1;
    for (; i <= need; ++i) {
        if (i >= n || (p[i] & 0xC0) != 0x80) {
            cp = kInvalid;
            return i;
        }
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kInvalid;
    return i;
}

/// True when every character of the bytes is valid.
inline bool IsValid(const char* text, size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        uint32_t cp;
        i += DecodeOne(p + i, n - i, cp);
        if (cp == kInvalid) return false;
    }
    return true;
}

/// Appends the UTF-8 form of a code point (a surrogate gets its three-byte form).
inline void AppendCodePoint(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

/// The bytes decoded with every invalid character replaced by U+FFFD.
inline std::string Sanitize(const char* text, size_t n) {
    std::string out;
    out.reserve(n + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < n) {
        uint32_t cp;
        const size_t len = DecodeOne(p + i, n - i, cp);
        if (cp == kInvalid)
            AppendCodePoint(out, kReplacement);
        else
            out.append(text + i, len);
        i += len;
    }
    return out;
}

}  // namespace engine::json::utf8
