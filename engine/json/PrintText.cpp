#include "engine/json/PrintText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/json/Scan16.h"
#include "engine/json/Utf8.h"

namespace engine::json::print {
namespace {

// Digits are assembled in 64-bit words and strings in words of loaded bytes, lowest address
// in the lowest byte: every target of the game is little-endian.
static_assert(std::endian::native == std::endian::little);

__extension__ typedef unsigned __int128 Wide;

constexpr char kHex[] = "0123456789ABCDEF";

uint64_t Load8(const void* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
uint32_t Load4(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// ---- integers ----

void Pair(char* out, uint32_t v) {
    std::memcpy(out, kDigitPairs + v * 2, 2);
}

// v < 10^4 without leading zeros.
char* WriteBelow1e4(char* out, uint32_t v) {
    if (v < 100) {
        if (v < 10) {
            *out = static_cast<char>('0' + v);
            return out + 1;
        }
        Pair(out, v);
        return out + 2;
    }
    const uint32_t hi = v / 100;
    const uint32_t lo = v % 100;
    if (hi < 10) {
        *out = static_cast<char>('0' + hi);
        Pair(out + 1, lo);
        return out + 3;
    }
    Pair(out, hi);
    Pair(out + 2, lo);
    return out + 4;
}

// ---- doubles ----

// 10^p for p in [kLowPower, kHighPower] (what 15 digits of any finite double need) as a
// 128-bit number with its top bit set times a power of two, cut off (not rounded) below the
// 128 bits: 10^p = (hi:lo + d) x 2^exp2 with 0 <= d < 1, and d = 0 exactly where `exact`.
constexpr int kLowPower = -300;
constexpr int kHighPower = 340;
constexpr int kPowerCount = kHighPower - kLowPower + 1;

struct TenPowers {
    uint64_t hi[kPowerCount] = {};
    uint64_t lo[kPowerCount] = {};
    int16_t exp2[kPowerCount] = {};
    bool exact[kPowerCount] = {};

    // Big numbers of 32-bit limbs, lowest first: enough for 10^340 and for 2^kDividend.
    static constexpr int kLimbs = 40;
    static constexpr int kDividend = 1248;  // 2^1248 / 10^300 still has more than 128 bits

    constexpr void Keep(int p, const uint32_t* limbs, int scale) {
        int length = 0;
        for (int i = kLimbs - 1; i >= 0 && length == 0; --i)
            if (limbs[i]) length = i * 32 + 32 - std::countl_zero(limbs[i]);
        uint64_t h = 0;
        uint64_t l = 0;
        for (int bit = length - 1; bit >= length - 128; --bit) {
            const uint64_t b = bit >= 0 ? (limbs[bit / 32] >> (bit % 32)) & 1 : 0;
            h = h << 1 | l >> 63;
            l = l << 1 | b;
        }
        bool rest = false;
        for (int bit = 0; bit < length - 128; ++bit)
            if ((limbs[bit / 32] >> (bit % 32)) & 1) rest = true;
        const int at = p - kLowPower;
        hi[at] = h;
        lo[at] = l;
        exp2[at] = static_cast<int16_t>(length - 128 - scale);
        exact[at] = !rest && scale == 0;
    }

    constexpr TenPowers() {
        uint32_t up[kLimbs] = {1};
        for (int p = 0; p <= kHighPower; ++p) {
            Keep(p, up, 0);
            uint64_t carry = 0;
            for (uint32_t& limb : up) {
                const uint64_t t = static_cast<uint64_t>(limb) * 10 + carry;
                limb = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
        }
        // floor(floor(a / 10) / 10) = floor(a / 100): dividing by ten step by step stays exact.
        uint32_t down[kLimbs] = {};
        down[kDividend / 32] = 1u << (kDividend % 32);
        for (int p = -1; p >= kLowPower; --p) {
            uint64_t rest = 0;
            for (int i = kLimbs - 1; i >= 0; --i) {
                const uint64_t t = rest << 32 | down[i];
                down[i] = static_cast<uint32_t>(t / 10);
                rest = t % 10;
            }
            Keep(p, down, kDividend);
        }
    }
};
constexpr TenPowers kTen;

constexpr uint64_t k1e14 = 100000000000000ull;
constexpr uint64_t k1e15 = 1000000000000000ull;

// v > 0 and finite, rounded to 15 significant digits: digits in [1e14, 1e15) and
// v ~ digits x 10^(exp10 - 14). v = m x 2^e is multiplied by the 128-bit 10^p in integers;
// the product's error is below one unit of its 64 low bits, so the rounding is certain
// unless the fraction lies that close under one half (then false: the caller converts
// exactly). An exact power meeting an exact half rounds to even, as printf does.
bool FastFifteenDigits(double v, uint64_t& digits, int& exp10) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    const int biased = static_cast<int>(bits >> 52);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= uint64_t{1} << 52;
        e = biased - 1075;
    }
    const int lz = std::countl_zero(m);
    m <<= lz;
    e -= lz;
    // floor(log10 v) is x or x + 1, with x = floor(floor(log2 v) x log10 2).
    int x = ((e + 63) * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt, ++x) {
        const int p = 14 - x;
        if (p < kLowPower || p > kHighPower) return false;
        const auto at = static_cast<size_t>(p - kLowPower);
        const Wide low = static_cast<Wide>(m) * kTen.lo[at];
        const Wide high = static_cast<Wide>(m) * kTen.hi[at] + (low >> 64);
        const auto r0 = static_cast<uint64_t>(low);
        const auto r1 = static_cast<uint64_t>(high);
        const auto r2 = static_cast<uint64_t>(high >> 64);
        // The product has 190 to 192 bits; v x 10^p < 10^16 leaves 9 to 17 of r2's bits
        // as fraction.
        const int g = -(e + kTen.exp2[at]) - 128;
        if (g < 1 || g > 63) return false;
        const uint64_t whole = r2 >> g;
        if (whole >= k1e15) continue;  // x was one too small
        const uint64_t fraction = r2 & ((uint64_t{1} << g) - 1);
        const uint64_t half = uint64_t{1} << (g - 1);
        bool up;
        if (fraction > half || (fraction == half && (r1 | r0) != 0)) {
            up = true;
        } else if (fraction == half) {
            up = kTen.exact[at] ? (whole & 1) != 0 : true;
        } else if (!kTen.exact[at] && fraction == half - 1 && r1 == ~uint64_t{0}) {
            return false;
        } else {
            up = false;
        }
        digits = whole + (up ? 1 : 0);
        exp10 = x;
        if (digits == k1e15) {
            digits = k1e14;
            ++exp10;
        }
        return digits >= k1e14;
    }
    return false;
}

// The 15 digits of digits in [1e14, 1e15) as text, the first in the lowest byte, a '0' after
// them; `significant` counts them without their trailing zeros.
Wide DigitText(uint64_t digits, int& significant) {
    const uint64_t head = EightDigits(static_cast<uint32_t>(digits / 10000000));
    const uint64_t tail = EightDigits(static_cast<uint32_t>(digits % 10000000)) >> 8;
    const int zeros = tail ? std::countl_zero(tail) / 8 - 1 : 7 + std::countl_zero(head) / 8;
    significant = 15 - zeros;
    return static_cast<Wide>(tail + kAsciiZeros) << 64 | (head + kAsciiZeros);
}

void Store16(char* out, Wide v) {
    std::memcpy(out, &v, 16);
}

void ExactFifteenDigits(double v, uint64_t& digits, int& exp10) {
    // "d.dddddddddddddde[+-]x", exactly rounded.
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14);
    digits = 0;
    const char* p = text;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exp10);
}

}  // namespace

char* WriteUnsigned(char* out, uint64_t v) {
    int n;
    if (v < 100000000) {
        if (v == 0) {
            *out = '0';
            return out + 1;
        }
        Store8(out, TextBelow1e8(static_cast<uint32_t>(v), n));
        return out + n;
    }
    constexpr uint64_t k1e8 = 100000000;
    if (v < k1e8 * k1e8) {
        // Nine digits (the common id) lead with a single one.
        const auto hi = static_cast<uint32_t>(v / k1e8);
        if (hi < 10) {
            *out = static_cast<char>('0' + hi);
            n = 1;
        } else {
            Store8(out, TextBelow1e8(hi, n));
        }
        Store8(out + n, EightDigits(static_cast<uint32_t>(v % k1e8)) + kAsciiZeros);
        return out + n + 8;
    }
    const uint64_t rest = v % (k1e8 * k1e8);
    out = WriteBelow1e4(out, static_cast<uint32_t>(v / (k1e8 * k1e8)));
    Store8(out, EightDigits(static_cast<uint32_t>(rest / k1e8)) + kAsciiZeros);
    Store8(out + 8, EightDigits(static_cast<uint32_t>(rest % k1e8)) + kAsciiZeros);
    return out + 16;
}

char* WriteSigned(char* out, int64_t v) {
    if (v < 0) {
        *out++ = '-';
        return WriteUnsigned(out, 0 - static_cast<uint64_t>(v));
    }
    return WriteUnsigned(out, static_cast<uint64_t>(v));
}

char* WriteDouble(char* out, double d) {
    if (std::isnan(d)) {
        std::memcpy(out, "NaN", 3);
        return out + 3;
    }
    // Zero of either sign prints as 0: "-0" would read back as the integer 0 anyway.
    if (d == 0) {
        *out = '0';
        return out + 1;
    }
    if (std::signbit(d)) {
        *out++ = '-';
        d = -d;
    }
    if (std::isinf(d)) {
        std::memcpy(out, "Infinity", 8);
        return out + 8;
    }
    // Signed conversions are one instruction; below 1e15 they are exact.
    if (d < 1e15 && d == static_cast<double>(static_cast<int64_t>(d)))
        return WriteUnsigned(out, static_cast<uint64_t>(static_cast<int64_t>(d)));

    uint64_t digits;
    int x;
    if (!FastFifteenDigits(d, digits, x)) ExactFifteenDigits(d, digits, x);

    // Kept in registers, not in a buffer that is written and read back at once.
    int n;
    const Wide text = DigitText(digits, n);

    if (x < -4 || x >= 15) {
        // The digits after the first stored over the copy, one byte on.
        Store16(out, text);
        Store16(out + 2, text >> 8);
        out[1] = '.';
        out += n > 1 ? n + 1 : 1;
        out[0] = 'E';
        out[1] = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        if (ax >= 100) {
            out[2] = static_cast<char>('0' + ax / 100);
            Pair(out + 3, static_cast<uint32_t>(ax % 100));
            return out + 5;
        }
        Pair(out + 2, static_cast<uint32_t>(ax));
        return out + 4;
    }
    if (x >= 0) {
        // The whole part is x + 1 digits, zeros among the 15 included.
        const int whole = x + 1;
        if (n <= whole) {
            Store16(out, text);
            return out + whole;
        }
        Store16(out, text);
        Store16(out + whole + 1, text >> (8 * whole));
        out[whole] = '.';
        return out + n + 1;
    }
    std::memcpy(out, "0.000000", 8);
    Store16(out + 1 - x, text);
    return out + 1 - x + n;
}

// ---- strings ----

namespace {

// What a byte below 0x80 needs in a string: 0 nothing, a letter for its two-character
// escape, or 1 for \u00XX.
struct EscapeLetters {
    char of[128] = {};
    constexpr EscapeLetters() {
        for (int c = 0; c < 0x20; ++c)
            of[c] = 1;
        const char pairs[][2] = {{'"', '"'},  {'\\', '\\'}, {'\b', 'b'}, {'\t', 't'},
                                 {'\n', 'n'}, {'\f', 'f'},  {'\r', 'r'}};
        for (const auto& pair : pairs)
            of[static_cast<unsigned char>(pair[0])] = pair[1];
    }
};
constexpr EscapeLetters kEscapes;

char* WriteUnicodeEscape(char* out, uint32_t unit) {
    out[0] = '\\';
    out[1] = 'u';
    out[2] = kHex[(unit >> 12) & 0xF];
    out[3] = kHex[(unit >> 8) & 0xF];
    out[4] = kHex[(unit >> 4) & 0xF];
    out[5] = kHex[unit & 0xF];
    return out + 6;
}

// The last n < 16 bytes of a string as two words, zeros after them, read without touching a
// byte past the string: overlapping loads shifted into place.
void ShortWords(const uint8_t* p, size_t n, uint64_t& lo, uint64_t& hi) {
    hi = 0;
    if (n >= 8) {
        lo = Load8(p);
        if (n > 8) hi = Load8(p + n - 8) >> (8 * (16 - n));
    } else if (n >= 4) {
        lo = Load4(p);
        if (n > 4) lo |= static_cast<uint64_t>(Load4(p + n - 4) >> (8 * (8 - n))) << 32;
    } else if (n > 0) {
        lo = p[0] | static_cast<uint64_t>(p[n / 2]) << (8 * (n / 2)) |
             static_cast<uint64_t>(p[n - 1]) << (8 * (n - 1));
    } else {
        lo = 0;
    }
}

// A block of 16 bytes: loaded, stored whole into the output, and asked where the bytes are
// that a string cannot hold as they are.
#if defined(__SSE2__)
using Block = __m128i;
Block LoadBlock(const uint8_t* p) {
    return scan::Load(p);
}
Block FromWords(uint64_t lo, uint64_t hi) {
    return _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(lo)),
                              _mm_cvtsi64_si128(static_cast<long long>(hi)));
}
void StoreBlock(char* out, Block b) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), b);
}
Block Scanned(Block b) {
    return b;
}
#elif defined(__aarch64__) && defined(__ARM_NEON)
using Block = uint8x16_t;
Block LoadBlock(const uint8_t* p) {
    return scan::Load(p);
}
Block FromWords(uint64_t lo, uint64_t hi) {
    return vreinterpretq_u8_u64(vcombine_u64(vcreate_u64(lo), vcreate_u64(hi)));
}
void StoreBlock(char* out, Block b) {
    vst1q_u8(reinterpret_cast<uint8_t*>(out), b);
}
Block Scanned(Block b) {
    return b;
}
#else
struct Block {
    uint8_t bytes[16];
};
Block LoadBlock(const uint8_t* p) {
    Block b;
    std::memcpy(b.bytes, p, 16);
    return b;
}
Block FromWords(uint64_t lo, uint64_t hi) {
    Block b;
    std::memcpy(b.bytes, &lo, 8);
    std::memcpy(b.bytes + 8, &hi, 8);
    return b;
}
void StoreBlock(char* out, const Block& b) {
    std::memcpy(out, b.bytes, 16);
}
const uint8_t* Scanned(const Block& b) {
    return b.bytes;
}
#endif

Block ShortBlock(const uint8_t* p, size_t n) {
    uint64_t lo, hi;
    ShortWords(p, n, lo, hi);
    return FromWords(lo, hi);
}

uint32_t Stops(const Block& b, bool escape) {
    return scan::StringStops(Scanned(b)) | (escape ? scan::HighBytes(Scanned(b)) : 0);
}

}  // namespace

char* WriteQuoted(char* out, std::string_view s, bool escape) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const uint8_t* const end = p + s.size();
    *out++ = '"';
    for (;;) {
        // Copy 16 bytes on trust, then keep only those before the first byte to escape.
        const auto left = static_cast<size_t>(end - p);
        uint32_t stops;
        size_t take;
        if (left >= 16) {
            const Block b = LoadBlock(p);
            StoreBlock(out, b);
            stops = Stops(b, escape);
            take = 16;
        } else {
            const Block b = ShortBlock(p, left);
            StoreBlock(out, b);
            stops = Stops(b, escape) & ((1u << left) - 1);
            take = left;
        }
        if (!stops) {
            p += take;
            out += take;
            if (take < 16) break;
            continue;
        }
        const auto k = static_cast<size_t>(std::countr_zero(stops));
        p += k;
        out += k;
        const uint8_t c = *p;
        if (c >= 0x80) {
            uint32_t cp;
            p += utf8::DecodeOne(p, static_cast<size_t>(end - p), cp);
            if (cp == utf8::kInvalid) cp = utf8::kReplacement;
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out = WriteUnicodeEscape(out, 0xD800 + (cp >> 10));
                out = WriteUnicodeEscape(out, 0xDC00 + (cp & 0x3FF));
            } else {
                out = WriteUnicodeEscape(out, cp);
            }
            continue;
        }
        ++p;
        const char letter = kEscapes.of[c];
        if (letter == 1) {
            out = WriteUnicodeEscape(out, c);
        } else {
            out[0] = '\\';
            out[1] = letter;
            out += 2;
        }
    }
    *out++ = '"';
    return out;
}

}  // namespace engine::json::print
