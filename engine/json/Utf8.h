#pragma once

// UTF-8 decoding as the JSON codecs need it. A structurally complete sequence (lead byte
// and all its continuation bytes) that is overlong, a surrogate or above U+10FFFF counts as
// one invalid character; a sequence cut short counts as one invalid character covering the
// bytes read so far; any other stray byte counts alone. Each invalid character becomes U+FFFD.

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/json/Scan16.h"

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

/// True when every character of the bytes is valid (the well-formed sequences of Unicode's
/// table 3-7: exactly what DecodeOne accepts).
inline bool IsValid(const char* text, size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            // ASCII runs go 16 or 8 bytes at a time; a run of multi-byte characters (CJK
            // text) does not try them before every character.
            if (scan::kVector && n - i >= 16 && scan::HighBytes(p + i) == 0) {
                i += 16;
                continue;
            }
            if (n - i >= 8) {
                uint64_t word;
                std::memcpy(&word, p + i, 8);
                if ((word & 0x8080808080808080ull) == 0) {
                    i += 8;
                    continue;
                }
            }
            ++i;
        } else if (c < 0xC2) {
            return false;  // a stray continuation byte, or an overlong two-byte lead
        } else if (c < 0xE0) {
            if (n - i < 2 || (p[i + 1] & 0xC0) != 0x80) return false;
            i += 2;
        } else if (c < 0xF0) {
            if (n - i < 3) return false;
            const unsigned c1 = p[i + 1];
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;  // overlong below
            const unsigned hi = c == 0xED ? 0x9F : 0xBF;  // surrogates above
            if (c1 < lo || c1 > hi || (p[i + 2] & 0xC0) != 0x80) return false;
            i += 3;
        } else if (c < 0xF5) {
            if (n - i < 4) return false;
            const unsigned c1 = p[i + 1];
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;  // beyond U+10FFFF above
            if (c1 < lo || c1 > hi || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80)
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

/// Writes the UTF-8 form of a code point (a surrogate gets its three-byte form, at most four
/// bytes in all) and returns the end.
inline char* PutCodePoint(char* out, uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

/// Appends the UTF-8 form of a code point.
inline void AppendCodePoint(std::string& out, uint32_t cp) {
    char bytes[4];
    out.append(bytes, static_cast<size_t>(PutCodePoint(bytes, cp) - bytes));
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
