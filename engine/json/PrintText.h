#pragma once

// The leaf writers of the JSON printer: numbers and quoted strings written straight into a
// buffer the caller has reserved. They may store a few bytes past the text they return (whole
// 8- or 16-byte words), so the room asked for below is more than the text can take.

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

/// The general form with at most 15 significant digits, as printf's "%.15G" writes it (digits
/// rounded half to even, trailing zeros dropped, E+dd or E-dd past 15 digits or below 1E-4),
/// zero of either sign as 0, and the words NaN, Infinity and -Infinity.
char* WriteDouble(char* out, double d);

/// `s` in double quotes with the two-character escapes, \u00XX for the other control
/// characters and, with `escape`, \uXXXX (a surrogate pair beyond U+FFFF, U+FFFD for invalid
/// UTF-8) for every character from U+0080 up. Without `escape` other bytes pass unchanged.
char* WriteQuoted(char* out, std::string_view s, bool escape);

/// The same for a string of 1 to 15 bytes that may be read as 16 bytes from its start (a key
/// of a document): one 16-byte copy when nothing in it needs escaping. Inline: it is most of
/// the work for a member of a small table.
inline char* WriteShortQuoted(char* out, std::string_view s, bool escape) {
    const size_t n = s.size();
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const uint32_t stops = scan::StringStops(p) | (escape ? scan::HighBytes(p) : 0);
    if (stops & ((1u << n) - 1)) return WriteQuoted(out, s, escape);
    *out = '"';
    std::memcpy(out + 1, p, 16);
    out[n + 1] = '"';
    return out + n + 2;
}

}  // namespace engine::json::print
