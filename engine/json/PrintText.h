#pragma once

// The leaf writers of the JSON printer: numbers and quoted strings written straight into a
// buffer the caller has reserved. They may store a few bytes past the text they return (whole
// 8- or 16-byte words), so the room asked for below is more than the text can take.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/json/Scan16.h"

namespace engine::json::print {

/// Room a number writer needs at `out` (the longest text is 24 bytes).
inline constexpr size_t kNumberRoom = 64;

/// Room WriteQuoted needs for a string of n bytes: six bytes out per byte in (\u00XX, or a
/// \uXXXX pair for four bytes of UTF-8), the quotes, and a 16-byte word of slack.
constexpr size_t QuotedRoom(size_t n) {
    return n * 6 + 2 + 16;
}

/// Plain decimal.
char* WriteUnsigned(char* out, uint64_t v);
char* WriteSigned(char* out, int64_t v);

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
inline constexpr uint64_t kAsciiZeros = 0x3030303030303030ull;

inline void Store8(char* out, uint64_t v) {
    std::memcpy(out, &v, 8);
}

/// The eight decimal digits of v < 10^8 (leading zeros kept), one digit value per byte, the
/// first digit in the lowest byte: split into halves of four digits, then pairs, then digits,
/// each step one multiply-shift on all lanes at once.
inline uint64_t EightDigits(uint32_t v) {
    const uint64_t fours = (v / 10000) | static_cast<uint64_t>(v % 10000) << 32;
    const uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007Full;  // lane / 100
    const uint64_t pairs = hundreds | (fours - hundreds * 100) << 16;
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;  // lane / 10
    return tens | (pairs - tens * 10) << 8;
}

/// The digits of 0 < v < 10^8 as text in the low bytes of a word, the leading zeros shifted
/// out; `n` gets their count. A zero digit value is a zero byte, so the first digit is the
/// lowest byte that is not zero.
inline uint64_t TextBelow1e8(uint32_t v, int& n) {
    const uint64_t d = EightDigits(v);
    const int lead = std::countr_zero(d) / 8;
    n = 8 - lead;
    return (d + kAsciiZeros) >> (8 * lead);
}

/// The same as WriteUnsigned for a 32-bit value, inline: integers of small tables (ids of
/// nine digits) are a good part of printing them. Stores up to 10 bytes past `out`.
inline char* WriteUnsigned32(char* out, uint32_t v) {
    constexpr uint32_t k1e8 = 100000000;
    if (v < k1e8) {
        if (v == 0) {
            *out = '0';
            return out + 1;
        }
        int n;
        Store8(out, TextBelow1e8(v, n));
        return out + n;
    }
    // One or two leading digits (at most 42): a pair from the table, its first byte skipped
    // when it is a zero, and the last eight after it.
    const uint32_t hi = v / k1e8;
    const size_t lead = hi < 10;
    std::memcpy(out, kDigitPairs + hi * 2 + lead, 2);
    out += 2 - lead;
    // The last eight as four pairs from the table: a shorter chain of products than
    // EightDigits, and this is the common id.
    const uint32_t lo = v - hi * k1e8;
    const uint32_t a = lo / 10000;
    const uint32_t b = lo % 10000;
    std::memcpy(out, kDigitPairs + (a / 100) * 2, 2);
    std::memcpy(out + 2, kDigitPairs + (a % 100) * 2, 2);
    std::memcpy(out + 4, kDigitPairs + (b / 100) * 2, 2);
    std::memcpy(out + 6, kDigitPairs + (b % 100) * 2, 2);
    return out + 8;
}

/// The general form with at most 15 significant digits, as printf's "%.15G" writes it (digits
/// rounded half to even, trailing zeros dropped, E+dd or E-dd past 15 digits or below 1E-4),
/// zero of either sign as 0, and the words NaN, Infinity and -Infinity.
char* WriteDouble(char* out, double d);

/// `s` in double quotes with the two-character escapes, \u00XX for the other control
/// characters and, with `escape`, \uXXXX (a surrogate pair beyond U+FFFF, U+FFFD for invalid
/// UTF-8) for every character from U+0080 up. Without `escape` other bytes pass unchanged.
char* WriteQuoted(char* out, std::string_view s, bool escape);

/// The same for a string of 1 to 31 bytes that may be read as 16 bytes from its start, or
/// as 32 when it has 16 or more (a key or a short string of a document: every chunk keeps
/// 16 bytes free at its end): one or two 16-byte copies when nothing in it needs escaping.
/// Inline: it is most of the work for a member of a small table.
inline char* WriteShortQuoted(char* out, std::string_view s, bool escape) {
    const size_t n = s.size();
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    uint32_t stops = scan::StringStops(p) | (escape ? scan::HighBytes(p) : 0);
    if (n >= 16)
        stops |= (scan::StringStops(p + 16) | (escape ? scan::HighBytes(p + 16) : 0)) << 16;
    if (stops & ((1u << n) - 1)) return WriteQuoted(out, s, escape);
    *out = '"';
    std::memcpy(out + 1, p, 16);
    if (n >= 16) std::memcpy(out + 17, p + 16, 16);
    out[n + 1] = '"';
    return out + n + 2;
}

}  // namespace engine::json::print
