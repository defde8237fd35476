#include "engine/json/Parser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/json/PowersOfTen.h"
#include "engine/json/Scan16.h"
#include "engine/json/Utf8.h"

namespace engine::json {
namespace {

// Blank, tab, line feed, carriage return and the byte 0.
struct SpaceTable {
    bool is[256] = {};
    constexpr SpaceTable() {
        for (const unsigned char c : {' ', '\t', '\n', '\r', '\0'})
            is[c] = true;
    }
};
constexpr SpaceTable kSpace;

bool IsDigit(uint8_t c) {
    return static_cast<unsigned>(c - '0') < 10;
}

int HexValue(uint8_t c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// First byte at or after p that ends the plain run of a string: a quote, a backslash or a
// control character. Sets `high` when the run holds bytes from 0x80 up. Inlined, so `high`
// stays in a register rather than going through memory for every 16 bytes.
[[gnu::always_inline]] inline const uint8_t* ScanString(const uint8_t* p, const uint8_t* end,
                                                        bool& high) {
    if constexpr (scan::kVector) {
        while (end - p >= 16) {
            const uint32_t stopMask = scan::StringStops(p);
            const uint32_t highMask = scan::HighBytes(p);
            if (stopMask) {
                const uint32_t before = (stopMask & (0u - stopMask)) - 1;  // bits below the stop
                if (highMask & before) high = true;
                return p + __builtin_ctz(stopMask);
            }
            if (highMask) high = true;
            p += 16;
        }
    }
    for (; p < end; ++p) {
        const uint8_t c = *p;
        if (c == '"' || c == '\\' || c < 0x20) return p;
        if (c >= 0x80) high = true;
    }
    return p;
}

// Eight ASCII digits at p, read as one number; false when any of them is not a digit.
inline bool EightDigits(const uint8_t* p, uint64_t& value) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if (((v & 0xF0F0F0F0F0F0F0F0ull) |
         (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) != 0x3333333333333333ull)
        return false;
    v -= 0x3030303030303030ull;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    value = v;
    return true;
}

// Four ASCII digits at p, read as one number; false when any of them is not a digit.
inline bool FourDigits(const uint8_t* p, uint64_t& value) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if (((v & 0xF0F0F0F0u) | (((v + 0x06060606u) & 0xF0F0F0F0u) >> 4)) != 0x33333333u) return false;
    v -= 0x30303030u;
    v = v * 10 + (v >> 8);  // pairs in bytes 0 and 2
    value = (v & 0xFF) * 100 + ((v >> 16) & 0xFF);
    return true;
}

constexpr uint64_t kAccumulateBelow = (std::numeric_limits<uint64_t>::max() - 9) / 10;
constexpr uint64_t kLongMax = std::numeric_limits<int64_t>::max();

__extension__ typedef unsigned __int128 Wide;

// 5^q for q in [-27, 27] as 128-bit fractions with the top bit set: exact for q >= 0 (5^27
// fits in 64 bits), and floor(2^b / 5^-q) + 1 for q < 0, with b making 128 bits.
struct FivePowers {
    uint64_t hi[55] = {};
    uint64_t lo[55] = {};
    constexpr FivePowers() {
        for (int q = -27; q <= 27; ++q) {
            uint64_t five = 1;
            for (int i = 0; i < (q < 0 ? -q : q); ++i)
                five *= 5;
            Wide v;
            if (q >= 0) {
                v = static_cast<Wide>(five) << (64 + std::countl_zero(five));
            } else {
                int z = 0;  // smallest z with 2^z >= 5^-q
                while ((Wide{1} << z) < five)
                    ++z;
                // Long division of 2^(z + 127) by 5^-q, one bit at a time.
                Wide quotient = 0;
                uint64_t rest = 0;
                for (int bit = z + 127; bit >= 0; --bit) {
                    rest = rest * 2 + (bit == z + 127 ? 1 : 0);
                    quotient <<= 1;
                    if (rest >= five) {
                        rest -= five;
                        quotient |= 1;
                    }
                }
                v = quotient + 1;
            }
            hi[q + 27] = static_cast<uint64_t>(v >> 64);
            lo[q + 27] = static_cast<uint64_t>(v);
        }
    }
};
constexpr FivePowers kFivePowers;

// m x 10^q for m from 1 to 2^64 - 1 and q in [-27, 27], correctly rounded: one or two
// 64 x 64-bit products with 5^q take the place of the division (the Eisel-Lemire method,
// never ambiguous in this range, where 5^q is known to 128 bits).
double MultiplyByFivePower(uint64_t m, int q) {
    const int lz = std::countl_zero(m);
    const uint64_t w = m << lz;
    const size_t at = static_cast<size_t>(q + 27);
    Wide first = static_cast<Wide>(w) * kFivePowers.hi[at];
    auto high = static_cast<uint64_t>(first >> 64);
    auto low = static_cast<uint64_t>(first);
    if ((high & 0x1FF) == 0x1FF) {
        const Wide second = static_cast<Wide>(w) * kFivePowers.lo[at];
        const auto carry = static_cast<uint64_t>(second >> 64);
        low += carry;
        if (carry > low) ++high;
    }
    const int upper = static_cast<int>(high >> 63);
    const int shift = upper + 9;
    uint64_t mantissa = high >> shift;
    // floor(q x log2(10)) from a 16-bit fixed-point log2(10), then the biased exponent.
    int power2 = (((152170 + 65536) * q) >> 16) + 63 + upper - lz + 1023;
    // Exactly halfway between two doubles (possible only for these q): round to even.
    if (low <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 && (mantissa << shift) == high)
        mantissa &= ~uint64_t{1};
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (uint64_t{2} << 52)) {
        mantissa = uint64_t{1} << 52;
        ++power2;
    }
    mantissa &= ~(uint64_t{1} << 52);
    const uint64_t bits = mantissa | static_cast<uint64_t>(power2) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// m x 10^k, correctly rounded (`truncated`: m lacks digits of the text). When m and 10^k
// are both exact doubles (m up to 2^53, k from 0 to 22) one multiplication rounds once.
// Other m and k within +-27 take MultiplyByFivePower; whatever else is left converts the
// decimal text itself (digits at [text, end), no sign). k <= -309 gives 0 and k >= 309
// infinity.
double ScaleByPowerOfTen(uint64_t m, int64_t k, bool truncated, const char* text, const char* end) {
    if (m == 0 || k <= -309) return 0.0;
    if (k >= 309) return std::numeric_limits<double>::infinity();
    if (!truncated && m <= (uint64_t{1} << 53) && k >= 0 && k <= 22)
        return static_cast<double>(m) * kPowersOfTen[k];
    if (!truncated && k >= -27 && k <= 27) return MultiplyByFivePower(m, static_cast<int>(k));
    double d = 0;
    const auto result = std::from_chars(text, end, d, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        return k > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return d;
}

}  // namespace

Parser::Parser() {
    m_buffer.reserve(1024);
}

bool Parser::Fail(const uint8_t* at, const char* reason) {
    m_errorOffset = static_cast<size_t>(at - m_begin);
    m_errorReason = reason;
    return false;
}

using Kind = Node::Kind;

// Texts of a short document all sit in its current chunk, found again through its shift;
// a long one has its arena's address in front of it.
Parser::Slot Parser::StringSlot(Text text) const {
    Slot r = Node::Scalar(Kind::STRING, reinterpret_cast<uint64_t>(text.data()));
    r.size = static_cast<uint32_t>(text.size());
    if (!text.empty()) r.flags = Arena::IsBig(text.size()) ? Node::kBigText : m_arena->Shift();
    return r;
}

Text Parser::Keep(const char* text, size_t n, bool high) {
    if (high && !utf8::IsValid(text, n)) {
        const std::string clean = utf8::Sanitize(text, n);
        return Text(m_arena->CopyText(clean.data(), clean.size(), false), clean.size());
    }
    if (n == 0) return Text("", 0);
    // Short runs are copied by two overlapping words rather than a library call.
    char* out = static_cast<char*>(m_arena->Allocate(n));
    if (n >= 8 && n <= 16) {
        uint64_t a, b;
        std::memcpy(&a, text, 8);
        std::memcpy(&b, text + n - 8, 8);
        std::memcpy(out, &a, 8);
        std::memcpy(out + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t a, b;
        std::memcpy(&a, text, 4);
        std::memcpy(&b, text + n - 4, 4);
        std::memcpy(out, &a, 4);
        std::memcpy(out + n - 4, &b, 4);
    } else if (n < 4) {
        out[0] = text[0];
        out[n / 2] = text[n / 2];
        out[n - 1] = text[n - 1];
    } else {
        std::memcpy(out, text, n);
    }
    return Text(out, n);
}

NodePtr Parser::Load(std::string_view input) {
    return Load(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(input.data()), input.size()));
}

NodePtr Parser::Load(std::span<const uint8_t> input) {
    m_errorOffset = 0;
    m_errorReason = "";
    m_stack.clear();
    m_arena = Arena::Create(input.size() * 4);
    m_begin = input.data();
    m_end = m_begin + input.size();
    Slot root;
    bool ok = false;
    try {
        ok = Run(root);
    } catch (...) {
        m_items.clear();
        m_members.clear();
        std::exchange(m_arena, nullptr)->Release();
        throw;
    }
    m_items.clear();
    m_members.clear();
    m_stack.clear();
    Arena* arena = std::exchange(m_arena, nullptr);
    if (!ok) {
        arena->Release();
        return NodePtr();
    }
    if (!root.flags) arena->Release();  // a lone number or empty text holds nothing of it
    return NodePtr(root);               // the body's first count and the arena's
}

// Most tokens are followed directly by the next one: check for that inline. Every blank is
// at most ' ', so one comparison passes the common case; the single blank after ':' and a
// line break with its indentation are handled inline too.
inline bool Parser::SkipSpace(const uint8_t*& p) {
    if (p == m_end) return true;
    const uint8_t c = *p;
    if (c > ' ') return c != '/' || SkipSpaceSlow(p);
    if (c == ' ' && m_end - p > 1 && p[1] > ' ' && p[1] != '/') {
        ++p;
        return true;
    }
    if constexpr (scan::kVector) {
        // A line break and its indentation, up to 32 bytes: only blanks and line feeds are
        // looked for; a token after them ends the run, anything else takes the exact path.
        if (m_end - p >= 32) {
            const uint32_t blanks = scan::CommonBlanks(p) | scan::CommonBlanks(p + 16) << 16;
            // Lines of one table are indented alike: when the run is as long as the last
            // one, the cursor moves by a known amount, so the next token need not wait for
            // the mask (the check only steers a branch).
            const uint32_t gap = m_gap;
            if ((blanks & ((2u << gap) - 1)) == (1u << gap) - 1 && p[gap] > ' ' && p[gap] != '/') {
                p += gap;
                return true;
            }
            if (~blanks) {
                const auto n = static_cast<uint32_t>(__builtin_ctz(~blanks));
                if (p[n] > ' ' && p[n] != '/') {
                    m_gap = n;
                    p += n;
                    return true;
                }
            }
        }
    }
    return SkipSpaceSlow(p);
}

// Longer runs of blanks, 16 bytes at a time, and comments.
bool Parser::SkipSpaceSlow(const uint8_t*& p) {
    for (;;) {
        if constexpr (scan::kVector) {
            while (m_end - p >= 16) {
                const uint32_t other = ~scan::Blanks(p) & 0xFFFFu;
                if (other) {
                    p += __builtin_ctz(other);
                    goto blanks_done;
                }
                p += 16;
            }
        }
        while (p < m_end && kSpace.is[*p])
            ++p;
    blanks_done:
        if (p == m_end || *p != '/') return true;
        if (m_end - p < 2 || p[1] != '*') {
            Fail(p, "'/' starts no comment (only /* ... */ comments are accepted)");
            return false;
        }
        const uint8_t* q = p + 2;
        for (;;) {
            q = static_cast<const uint8_t*>(std::memchr(q, '*', static_cast<size_t>(m_end - q)));
            if (!q || q + 1 >= m_end) {
                Fail(p, "unterminated comment");
                return false;
            }
            if (q[1] == '/') break;
            ++q;
        }
        p = q + 2;
    }
}

// Most keys and many values are plain ASCII ending within 16 bytes: copied as one word
// (every chunk keeps 16 bytes of room at its end for that). False leaves the rest to
// ParseString. Inlined where a key or a value starts, each with its own branches.
[[gnu::always_inline]] inline bool Parser::ShortString(const uint8_t*& p, Text& out) {
    if constexpr (scan::kVector) {
        if (m_end - p >= 16) {
            const auto v = scan::Load(p);
            const uint32_t stops = scan::StringStops(v);
            const unsigned n = static_cast<unsigned>(__builtin_ctz(stops | 0x10000u));
            if (n < 16 && p[n] == '"' && (scan::HighBytes(v) & ((1u << n) - 1)) == 0) {
                if (n == 0) {
                    out = Text("", 0);
                } else {
                    char* o = static_cast<char*>(m_arena->Allocate(n));
                    std::memcpy(o, p, 16);
                    out = Text(o, n);
                }
                p += n + 1;
                return true;
            }
        }
    }
    return false;
}

bool Parser::ParseString(const uint8_t*& p, Text& out) {
    bool high = false;
    const uint8_t* start = p;
    const uint8_t* q = ScanString(p, m_end, high);
    if (q < m_end && *q == '"') {
        out = Keep(reinterpret_cast<const char*>(start), static_cast<size_t>(q - start), high);
        p = q + 1;
        return true;
    }
    // Escapes. No escape is shorter than what it stands for, so the text so far plus four
    // bytes is all the room the next step needs. m_buffer's size is its room.
    size_t used = static_cast<size_t>(q - start);
    const auto room = [this](size_t have, size_t more) {
        if (m_buffer.size() - have < more)
            m_buffer.resize(std::max(m_buffer.size() * 2, have + more));
        return m_buffer.data();
    };
    std::memcpy(room(0, used + 4), start, used);
    for (;;) {
        if (q == m_end) {
            Fail(start - 1, "unterminated string");
            return false;
        }
        const uint8_t c = *q;
        if (c == '"') break;
        if (c < 0x20) {
            Fail(q, "control character in a string (write it as an escape)");
            return false;
        }
        // c is a backslash.
        if (m_end - q < 2) {
            Fail(start - 1, "unterminated string");
            return false;
        }
        const uint8_t e = q[1];
        char plain = 0;
        switch (e) {
            case '"':
                plain = '"';
                break;
            case '\\':
                plain = '\\';
                break;
            case '/':
                plain = '/';
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                if (m_end - q < 6) {
                    Fail(q, "\\u needs four hexadecimal digits");
                    return false;
                }
                uint32_t cp = 0;
                for (int i = 2; i < 6; ++i) {
                    const int h = HexValue(q[i]);
                    if (h < 0) {
                        Fail(q, "\\u needs four hexadecimal digits");
                        return false;
                    }
                    cp = cp * 16 + static_cast<uint32_t>(h);
                }
                q += 6;
                // A high surrogate followed at once by a low one is one character; a lone
                // surrogate gets its own (invalid) three bytes, which become U+FFFD below.
                if (cp >= 0xD800 && cp <= 0xDBFF && m_end - q >= 6 && q[0] == '\\' && q[1] == 'u') {
                    uint32_t low = 0;
                    int i = 2;
                    for (; i < 6; ++i) {
                        const int h = HexValue(q[i]);
                        if (h < 0) break;
                        low = low * 16 + static_cast<uint32_t>(h);
                    }
                    if (i == 6 && low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        q += 6;
                    }
                }
                used = static_cast<size_t>(utf8::PutCodePoint(m_buffer.data() + used, cp) -
                                           m_buffer.data());
                if (cp >= 0x80) high = true;
                break;
            }
            default:
                Fail(q, "unknown escape in a string");
                return false;
        }
        if (e != 'u') {
            m_buffer[used++] = plain;
            q += 2;
        }
        const uint8_t* run = q;
        q = ScanString(q, m_end, high);
        const auto n = static_cast<size_t>(q - run);
        std::memcpy(room(used, n + 4) + used, run, n);
        used += n;
    }
    const char* text = m_buffer.data();
    if (high && !utf8::IsValid(text, used)) {
        const std::string clean = utf8::Sanitize(text, used);
        out = Text(m_arena->CopyText(clean.data(), clean.size(), false), clean.size());
    } else {
        out = Text(m_arena->CopyText(text, used, false), used);
    }
    p = q + 1;
    return true;
}

// Slots are returned by value: they stay in registers, where a slot stored piecewise and
// read back whole would stall on every value.
Parser::Slot Parser::ParseNumber(const uint8_t*& cursor) {
    const uint8_t* const end = m_end;
    const uint8_t* const start = cursor;
    const uint8_t* p = cursor;  // a local, so it stays in a register
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (p == end || !IsDigit(*p)) {
        Fail(start, "invalid number");
        return Slot{};
    }
    // m collects up to 19 digits; later integer digits only count (dropped), later fraction
    // digits are ignored. Value = m x 10^(exp - fraction + dropped).
    uint64_t m = 0;
    int64_t dropped = 0;
    bool truncated = false;  // digits beyond m: only the text itself then gives the value
    int64_t fraction = 0;
    bool integer = true;
    bool loneZero = false;
    uint64_t eight;
    if (*p == '0') {
        loneZero = true;
        ++p;
    } else {
        while (end - p >= 8 && m < 10000000000ull && EightDigits(p, eight)) {
            m = m * 100000000 + eight;
            p += 8;
        }
        while (p < end && IsDigit(*p)) {
            if (m < kAccumulateBelow)
                m = m * 10 + static_cast<uint64_t>(*p - '0');
            else
                ++dropped;
            ++p;
        }
    }
    if (p < end && *p == '.') {
        ++p;
        if (p == end || !IsDigit(*p)) {
            Fail(start, "invalid number: a digit must follow the point");
            return Slot{};
        }
        integer = false;
        loneZero = false;
        while (end - p >= 8 && m < 10000000000ull && EightDigits(p, eight)) {
            m = m * 100000000 + eight;
            fraction += 8;
            p += 8;
        }
        if (end - p >= 4 && m < 100000000000000ull && FourDigits(p, eight)) {
            m = m * 10000 + eight;
            fraction += 4;
            p += 4;
        }
        while (p < end && IsDigit(*p)) {
            if (m < kAccumulateBelow) {
                m = m * 10 + static_cast<uint64_t>(*p - '0');
                ++fraction;
            } else {
                truncated = true;
            }
            ++p;
        }
    }
    int64_t exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        if (loneZero) {
            Fail(start, "invalid number: no exponent may follow a lone 0");
            return Slot{};
        }
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || !IsDigit(*p)) {
            Fail(start, "invalid number: the exponent needs a digit");
            return Slot{};
        }
        while (p < end && IsDigit(*p)) {
            if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (negativeExponent) exponent = -exponent;
        integer = false;
    }
    cursor = p;

    if (integer) {
        // Magnitudes stop growing at the largest signed 64-bit value.
        const uint64_t magnitude = dropped > 0 || m > kLongMax ? kLongMax : m;
        if (!negative || magnitude == 0) {
            return Node::Scalar(magnitude <= 4294967295u ? Kind::UINT : Kind::LONG, magnitude);
        }
        if (magnitude <= 2147483647u)
            return Node::Scalar(Kind::INT, static_cast<uint32_t>(-static_cast<int32_t>(magnitude)));
        return Node::Scalar(Kind::LONG, 0 - magnitude);
    }
    const auto* digits = reinterpret_cast<const char*>(negative ? start + 1 : start);
    const double d = ScaleByPowerOfTen(m, exponent - fraction + dropped, truncated || dropped > 0,
                                       digits, reinterpret_cast<const char*>(p));
    return Double(negative && m != 0 ? -d : d);
}

bool Parser::Run(Slot& root) {
    const uint8_t* p = m_begin;
    Slot value;  // a local, kept in registers
    Text key;
    if (!SkipSpace(p)) return false;

parse_value:
    if (p == m_end) return Fail(p, "unexpected end of input");
    switch (*p) {
        case '{':
            ++p;
            if (!SkipSpace(p)) return false;
            if (p < m_end && *p == '}') {
                ++p;
                value = NewTable(m_members.size());
                goto value_done;
            }
            m_stack.push_back({true, m_members.size()});
            goto parse_key;
        case '[':
            ++p;
            if (!SkipSpace(p)) return false;
            if (p < m_end && *p == ']') {
                ++p;
                value = NewList(m_items.size());
                goto value_done;
            }
            m_stack.push_back({false, m_items.size()});
            goto parse_value;
        case '"': {
            ++p;
            Text text;
            if (!ShortString(p, text) && !ParseString(p, text)) return false;
            value = StringSlot(text);
            goto value_done;
        }
        case 't':
            if (m_end - p >= 4 && std::memcmp(p, "true", 4) == 0) {
                p += 4;
                value = Node::Scalar(Kind::BOOLEAN, 1);
                goto value_done;
            }
            return Fail(p, "unexpected character");
        case 'f':
            if (m_end - p >= 5 && std::memcmp(p, "false", 5) == 0) {
                p += 5;
                value = Node::Scalar(Kind::BOOLEAN, 0);
                goto value_done;
            }
            return Fail(p, "unexpected character");
        case 'n':
            if (m_end - p >= 4 && std::memcmp(p, "null", 4) == 0) {
                p += 4;
                value = Node::Scalar(Kind::NULL_, 0);
                goto value_done;
            }
            return Fail(p, "unexpected character");
        case 'N':
            // The printer's words for the non-finite doubles read back as those doubles.
            if (m_end - p >= 3 && std::memcmp(p, "NaN", 3) == 0) {
                p += 3;
                value = Double(std::numeric_limits<double>::quiet_NaN());
                goto value_done;
            }
            return Fail(p, "unexpected character");
        case 'I':
            if (m_end - p >= 8 && std::memcmp(p, "Infinity", 8) == 0) {
                p += 8;
                value = Double(std::numeric_limits<double>::infinity());
                goto value_done;
            }
            return Fail(p, "unexpected character");
        case ']':
        case '}':
            return Fail(p, "a value is missing (trailing comma?)");
        default:
            if (*p == '-' && m_end - p >= 9 && std::memcmp(p + 1, "Infinity", 8) == 0) {
                p += 9;
                value = Double(-std::numeric_limits<double>::infinity());
                goto value_done;
            }
            if (*p == '-' || IsDigit(*p)) {
                value = ParseNumber(p);
                if (!value.set) return false;
                goto value_done;
            }
            return Fail(p, "unexpected character");
    }

parse_key:
    if (p == m_end) return Fail(p, "unexpected end of input");
    if (*p != '"') {
        return Fail(p, *p == '}' ? "a member is missing (trailing comma?)"
                                 : "expected a member name in double quotes");
    }
    ++p;
    if (!ShortString(p, key) && !ParseString(p, key)) return false;
    if (!SkipSpace(p)) return false;
    if (p == m_end || *p != ':') return Fail(p, "expected ':' after the member name");
    ++p;
    if (!SkipSpace(p)) return false;
    m_members.push_back({key, Slot{}});
    goto parse_value;

value_done:
    if (!SkipSpace(p)) return false;
    if (m_stack.empty()) {
        if (p != m_end) return Fail(p, "text after the value");
        root = value;
        return true;
    }
    {
        Frame& f = m_stack.back();
        if (!f.table) {
            m_items.push_back(value);
            if (p < m_end && *p == ',') {
                ++p;
                if (!SkipSpace(p)) return false;
                goto parse_value;
            }
            if (p < m_end && *p == ']') {
                ++p;
                value = NewList(f.start);
                m_items.resize(f.start);
                m_stack.pop_back();
                goto value_done;
            }
            return Fail(p, p == m_end ? "unexpected end of input" : "expected ',' or ']'");
        }
        m_members.back().value = value;
        if (p < m_end && *p == ',') {
            ++p;
            if (!SkipSpace(p)) return false;
            goto parse_key;
        }
        if (p < m_end && *p == '}') {
            ++p;
            value = NewTable(f.start);
            m_members.resize(f.start);
            m_stack.pop_back();
            goto value_done;
        }
        return Fail(p, p == m_end ? "unexpected end of input" : "expected ',' or '}'");
    }
}

namespace {

// Tables up to this size find a repeated key through a 64-bit sketch of the keys seen.
constexpr size_t kSketchMembers = 24;

inline uint64_t KeySketchBit(Text k) {
    const size_t n = k.size();
    const size_t sketch = n == 0 ? 0
                                 : (n * 7 + static_cast<unsigned char>(k[0]) +
                                    static_cast<unsigned char>(k[n - 1]) * 3) &
                                       63;
    return uint64_t{1} << sketch;
}

inline uint32_t KeyHash(Text k) {
    const size_t n = k.size();
    uint64_t a = 0;
    uint64_t b = 0;
    if (n >= 8) {
        std::memcpy(&a, k.data(), 8);
        std::memcpy(&b, k.data() + n - 8, 8);
    } else if (n >= 4) {
        uint32_t x, y;
        std::memcpy(&x, k.data(), 4);
        std::memcpy(&y, k.data() + n - 4, 4);
        a = x;
        b = y;
    } else if (n > 0) {
        a = static_cast<unsigned char>(k[0]) | static_cast<unsigned char>(k[n / 2]) << 8 |
            static_cast<unsigned char>(k[n - 1]) << 16;
    }
    const uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
    return static_cast<uint32_t>(h >> 32);
}

inline bool SameText(Text a, Text b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n == 0) return true;
    if (a[0] != b[0] || a[n - 1] != b[n - 1]) return false;
    return std::memcmp(a.data(), b.data(), n) == 0;
}

}  // namespace

// The body and its slots are one block: a parsed array is rarely grown, and growing it
// moves the slots to a block of their own.
Parser::Slot Parser::NewList(size_t start) {
    static_assert(sizeof(NodePtr) == sizeof(Slot) && sizeof(ArrayBody) % 8 == 0);
    const size_t n = m_items.size() - start;
    auto* block = static_cast<char*>(m_arena->Allocate(sizeof(ArrayBody) + n * sizeof(Slot)));
    auto* a = ::new (block) ArrayBody();
    List& list = a->list;
    list.m_arena = m_arena;
    if (n) {
        auto* slots = reinterpret_cast<NodePtr*>(block + sizeof(ArrayBody));
        const Slot* from = m_items.data() + start;
        if (n <= 2) {  // pairs and singles are most arrays: no library call for them
            slots[0].m_raw = from[0];
            if (n == 2) slots[1].m_raw = from[1];
        } else {
            std::memcpy(static_cast<void*>(slots), from, n * sizeof(Slot));
        }
        list.m_data = slots;
        list.m_size = list.m_cap = static_cast<uint32_t>(n);
    }
    Slot r = Node::Scalar(Kind::ARRAY, reinterpret_cast<uint64_t>(a));
    r.flags = Node::kCounted;
    return r;
}

// A key given twice keeps the later value in the first one's place.
Parser::Slot Parser::NewTable(size_t start) {
    const Member* m = m_members.data() + start;
    const size_t n = m_members.size() - start;
    static_assert(sizeof(Member) == sizeof(Table::Entry) && sizeof(TableBody) % 8 == 0);
    // The body and its entries are one block, as for arrays.
    auto* block =
        static_cast<char*>(m_arena->Allocate(sizeof(TableBody) + n * sizeof(Table::Entry)));
    auto* e = n ? reinterpret_cast<Table::Entry*>(block + sizeof(TableBody)) : nullptr;
    uint32_t kept = 0;
    const auto keep = [&](size_t i) {
        new (&e[kept]) Table::Entry{m[i].key, NodePtr()};
        e[kept].value.m_raw = m[i].value;
        ++kept;
    };
    if (n <= kSketchMembers) {
        // A key can only repeat an earlier one with the same sketch bit, so most members
        // skip the search, and most tables, with no bit met twice, are copied as they are.
        uint64_t seen = 0;
        bool clash = false;
        for (size_t i = 0; i < n && !clash; ++i) {
            const uint64_t bit = KeySketchBit(m[i].key);
            clash = (seen & bit) != 0;
            seen |= bit;
        }
        if (!clash && n) {
            std::memcpy(static_cast<void*>(e), m, n * sizeof(Member));
            kept = static_cast<uint32_t>(n);
        }
        seen = 0;
        for (size_t i = kept; i < n; ++i) {
            const uint64_t bit = KeySketchBit(m[i].key);
            if (seen & bit) {
                uint32_t j = 0;
                while (j < kept && !SameText(e[j].key, m[i].key))
                    ++j;
                if (j < kept) {
                    e[j].value.m_raw = m[i].value;
                    continue;
                }
            }
            seen |= bit;
            keep(i);
        }
    } else {
        size_t size = 64;
        while (size < n * 2)
            size *= 2;
        if (m_dupSlots.size() < size) {
            m_dupSlots.assign(size, {0, 0});
            m_dupStamp = 0;
        }
        if (++m_dupStamp == 0) {  // wrapped: forget every older table
            for (DupSlot& d : m_dupSlots)
                d.stamp = 0;
            m_dupStamp = 1;
        }
        const uint32_t stamp = m_dupStamp;
        const size_t mask = size - 1;  // the first `size` slots of the scratch
        for (size_t i = 0; i < n; ++i) {
            size_t at = KeyHash(m[i].key) & mask;
            for (;;) {
                DupSlot& d = m_dupSlots[at];
                if (d.stamp != stamp) {
                    d = {stamp, kept};
                    keep(i);
                    break;
                }
                if (SameText(e[d.index].key, m[i].key)) {
                    e[d.index].value.m_raw = m[i].value;
                    break;
                }
                at = (at + 1) & mask;
            }
        }
    }
    auto* t = ::new (block) TableBody{BodyHead{}, Table(m_arena, e, kept)};
    Slot r = Node::Scalar(Kind::TABLE, reinterpret_cast<uint64_t>(t));
    r.flags = Node::kCounted;
    return r;
}

// ---- binary form ----

uint8_t Parser::ReadByte() {
    if (m_pos >= m_binary.size())
        throw JsonError(JsonError::Code::Format, "binary JSON ends early");
    return m_binary[m_pos++];
}

const uint8_t* Parser::ReadBytes(size_t n) {
    if (m_binary.size() - m_pos < n)
        throw JsonError(JsonError::Code::Format, "binary JSON ends early");
    const uint8_t* p = m_binary.data() + m_pos;
    m_pos += n;
    return p;
}

namespace {

template <class T>
T LittleEndian(const uint8_t* p) {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    T out;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&out, &v, 8);
    } else {
        using U = std::make_unsigned_t<T>;
        const auto u = static_cast<U>(v);
        std::memcpy(&out, &u, sizeof(T));
    }
    return out;
}

}  // namespace

std::string Parser::ReadString() {
    const auto n = LittleEndian<int32_t>(ReadBytes(4));
    if (n < 1) return {};
    const auto* p = reinterpret_cast<const char*>(ReadBytes(static_cast<size_t>(n)));
    const auto len = static_cast<size_t>(n);
    if (!utf8::IsValid(p, len)) return utf8::Sanitize(p, len);
    return std::string(p, len);
}

// One value; a container is returned empty with its count left on the stack.
NodePtr Parser::ReadValue() {
    const uint8_t tag = ReadByte();
    switch (tag) {
        case TYPE_INT8:
            return Node::NewInt(LittleEndian<int8_t>(ReadBytes(1)));
        case TYPE_UINT8:
            return Node::NewUInt(LittleEndian<uint8_t>(ReadBytes(1)));
        case TYPE_INT16:
            return Node::NewInt(LittleEndian<int16_t>(ReadBytes(2)));
        case TYPE_UINT16:
            return Node::NewUInt(LittleEndian<uint16_t>(ReadBytes(2)));
        case TYPE_INT32:
            return Node::NewInt(LittleEndian<int32_t>(ReadBytes(4)));
        case TYPE_UINT32:
            return Node::NewUInt(LittleEndian<uint32_t>(ReadBytes(4)));
        case TYPE_INT64:
            return Node::NewLong(LittleEndian<int64_t>(ReadBytes(8)));
        case TYPE_UINT64:
            return Node::NewULong(LittleEndian<uint64_t>(ReadBytes(8)));
        case TYPE_DOUBLE:
            return Node::NewNumber(LittleEndian<double>(ReadBytes(8)));
        case TYPE_TRUE:
            return Node::NewBool(true);
        case TYPE_FALSE:
            return Node::NewBool(false);
        case TYPE_NULL:
            return Node::NewNull();
        case TYPE_STRING:
            return Node::NewString(ReadString());
        case TYPE_ARRAY:
        case TYPE_TABLE: {
            const auto count = LittleEndian<int32_t>(ReadBytes(4));
            NodePtr node = tag == TYPE_ARRAY ? Node::NewArray() : Node::NewTable();
            if (count >= 1) {
                // Every value takes at least one byte: never reserve more than is left.
                const size_t room = m_binary.size() - m_pos;
                const size_t n = std::min(static_cast<size_t>(count), room);
                // The body stays where it is while its slot moves into the parent.
                if (tag == TYPE_ARRAY) {
                    List& list = node->AsArray();
                    list.reserve(n);
                    m_binaryStack.push_back({&list, nullptr, count});
                } else {
                    Table& table = node->AsTable();
                    table.Reserve(n / 6);
                    m_binaryStack.push_back({nullptr, &table, count});
                }
            }
            return node;
        }
        default:
            throw JsonError(JsonError::Code::Format,
                            "binary JSON has an unknown tag " + std::to_string(tag));
    }
}

NodePtr Parser::LoadBinary(std::span<const uint8_t> input) {
    m_binary = input;
    m_pos = 0;
    m_binaryStack.clear();
    // A container is stored in its parent as soon as it is read and filled afterwards, so
    // the stack only needs its node and the count still to read.
    NodePtr root = ReadValue();
    try {
        while (!m_binaryStack.empty()) {
            BinaryFrame& f = m_binaryStack.back();
            if (f.left == 0) {
                m_binaryStack.pop_back();
                continue;
            }
            --f.left;
            List* list = f.list;  // `f` may dangle once ReadValue pushes
            Table* table = f.table;
            if (list) {
                NodePtr v = ReadValue();
                list->push_back(std::move(v));
            } else {
                if (ReadByte() != TYPE_STRING)
                    throw JsonError(JsonError::Code::Format, "binary JSON table key is no string");
                std::string key = ReadString();
                NodePtr v = ReadValue();
                table->Set(key, std::move(v));
            }
        }
    } catch (...) {
        m_binaryStack.clear();
        throw;
    }
    return root;
}

NodePtr Parser::LoadBinary(std::span<const uint8_t> input, NodePtr root) {
    NodePtr delta = LoadBinary(input);
    if (!delta->IsTable()) return delta;
    // Depth-first over the delta, member by member in its order.
    struct Step {
        Table* target;
        Table::Iterator at;
        Table::Iterator end;
    };
    const Table& top = delta->AsTable();
    if (top.Count() == 0) return root;
    if (!root || !root->IsTable())
        throw JsonError(JsonError::Code::Format, "binary JSON merges a table into a non-table");
    std::vector<Step> steps{{&root->AsTable(), top.begin(), top.end()}};
    while (!steps.empty()) {
        Step& s = steps.back();
        if (s.at == s.end) {
            steps.pop_back();
            continue;
        }
        const Table::Entry& e = *s.at;
        ++s.at;
        Table* target = s.target;
        const NodePtr* old = target->Find(e.key);
        const bool deleting = e.value->kind() == Node::Kind::NULL_;
        if (!old) {
            if (!deleting) target->Set(e.key, e.value);
        } else if ((*old)->IsTable() && e.value->IsTable()) {
            const Table& members = e.value->AsTable();
            steps.push_back({&old->get()->AsTable(), members.begin(), members.end()});
        } else if (deleting) {
            target->Remove(e.key);
        } else {
            target->Set(e.key, e.value);
        }
    }
    return root;
}

}  // namespace engine::json
