#include "engine/json/PrintText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/json/Utf8.h"

namespace print = engine::json::print;

namespace {

// Each writer gets a block of exactly the room it asks for, so a sanitizer build catches a
// store past it.
std::string Number(double d) {
    std::unique_ptr<char[]> room(new char[print::kNumberRoom]);
    return std::string(room.get(), print::WriteDouble(room.get(), d));
}

std::string Unsigned(uint64_t v) {
    std::unique_ptr<char[]> room(new char[print::kNumberRoom]);
    return std::string(room.get(), print::WriteUnsigned(room.get(), v));
}

std::string Signed(int64_t v) {
    std::unique_ptr<char[]> room(new char[print::kNumberRoom]);
    return std::string(room.get(), print::WriteSigned(room.get(), v));
}

// The string is copied into a block of its exact size, so reading past its end is caught too.
std::string Quoted(const std::string& s, bool escape) {
    std::unique_ptr<char[]> in(new char[s.size() + 1]);
    std::memcpy(in.get(), s.data(), s.size());
    std::unique_ptr<char[]> room(new char[print::QuotedRoom(s.size())]);
    return std::string(
        room.get(), print::WriteQuoted(room.get(), std::string_view(in.get(), s.size()), escape));
}

std::string Printf(double d) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15G", d);
    return text;
}

double FromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// The escaping rules one byte or character at a time.
std::string SlowQuoted(const std::string& s, bool escape) {
    std::string out = "\"";
    char hex[16];
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = p[i];
        const char* two = c == '"'    ? "\\\""
                          : c == '\\' ? "\\\\"
                          : c == '\b' ? "\\b"
                          : c == '\t' ? "\\t"
                          : c == '\n' ? "\\n"
                          : c == '\f' ? "\\f"
                          : c == '\r' ? "\\r"
                                      : nullptr;
        if (two) {
            out += two;
            ++i;
        } else if (c < 0x20) {
            std::snprintf(hex, sizeof hex, "\\u%04X", c);
            out += hex;
            ++i;
        } else if (c >= 0x80 && escape) {
            uint32_t cp;
            i += engine::json::utf8::DecodeOne(p + i, s.size() - i, cp);
            if (cp == engine::json::utf8::kInvalid) cp = engine::json::utf8::kReplacement;
            if (cp >= 0x10000) {
                std::snprintf(hex, sizeof hex, "\\u%04X", 0xD800 + ((cp - 0x10000) >> 10));
                out += hex;
                cp = 0xDC00 + ((cp - 0x10000) & 0x3FF);
            }
            std::snprintf(hex, sizeof hex, "\\u%04X", cp);
            out += hex;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out + "\"";
}

}  // namespace

// Values where the 15-digit rounding or the choice of form is decided at its edge.
TEST(JsonPrintText, DoubleEdgesMatchPrintf) {
    std::vector<double> cases = {
        FromBits(1),                      // smallest subnormal
        FromBits(0x000FFFFFFFFFFFFFull),  // largest subnormal
        FromBits(0x0010000000000000ull),  // smallest normal
        FromBits(0x000123456789ABCDull),
        std::numeric_limits<double>::max(),
        std::nextafter(std::numeric_limits<double>::max(), 0.0),
        // Exact halves at the 16th digit: printf rounds them to even.
        100000000000000.5,
        100000000000001.5,
        999999999999999.5,
        999999999999998.5,
        0.5,
        12345678901234550.0,
        12345678901234450.0,
        // Between 10^15 and 10^17 doubles are integers with more than 15 digits.
        1e15,
        1e15 + 1,
        999999999999999.4,
        9007199254740992.0,
        9007199254740994.0,
        9999999999999998.0,
        99999999999999984.0,
        1e17,
        // Where the fixed form gives way to the exponent.
        0.0001,
        0.00009999999999999999,
        0.000099999999999999995,
        0.001234567890123456,
        123456789012345.6,
        0.1,
        0.3,
        1.0 / 3,
    };
    for (int k = -323; k <= 308; ++k) {
        const double p = std::pow(10.0, k);
        cases.push_back(p);
        cases.push_back(std::nextafter(p, 0.0));
        cases.push_back(std::nextafter(p, HUGE_VAL));
        cases.push_back(p * 9.999999999999995);
    }
    for (const double d : cases) {
        if (d == 0 || !std::isfinite(d)) continue;
        EXPECT_EQ(Number(d), Printf(d)) << "bits of " << Printf(d);
        EXPECT_EQ(Number(-d), Printf(-d));
    }
    EXPECT_EQ(Number(-0.0), "0");
    EXPECT_EQ(Number(std::nan("")), "NaN");
    EXPECT_EQ(Number(-HUGE_VAL), "-Infinity");
}

TEST(JsonPrintText, IntegersAtEveryLength) {
    std::vector<uint64_t> cases = {0, std::numeric_limits<uint64_t>::max()};
    uint64_t p = 1;
    for (int k = 0; k < 20; ++k, p *= 10) {
        cases.push_back(p - 1);
        cases.push_back(p);
        cases.push_back(p + 1);
        cases.push_back(p * 5 + 7);
    }
    std::mt19937_64 rng(3);
    for (int i = 0; i < 2000; ++i)
        cases.push_back(rng() >> (i % 64));
    char want[24];
    for (const uint64_t v : cases) {
        EXPECT_EQ(Unsigned(v), std::string(want, std::to_chars(want, want + 24, v).ptr));
        const auto s = static_cast<int64_t>(v);
        EXPECT_EQ(Signed(s), std::string(want, std::to_chars(want, want + 24, s).ptr));
    }
    EXPECT_EQ(Signed(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

// Strings of every length up to a few blocks, with the bytes that need care at every place:
// block edges, the short tail, multi-byte characters split by a block edge, invalid UTF-8.
TEST(JsonPrintText, StringsMatchTheRules) {
    const std::string kPieces[] = {
        "a",
        "Zq",
        "0123456",
        " ",
        "\"",
        "\\",
        "/",
        "\n",
        "\t",
        "\x01",
        "\x1F",
        "\x7F",
        "\xC3\xA9",
        "\xE4\xB8\xAD",
        "\xF0\x9F\x98\x80",
        "\xFF",
        "\xE4\xB8",
        "\xED\xA0\x80",
        std::string(1, '\0'),
    };
    std::mt19937 rng(5);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        const size_t length = rng() % 70;
        // Mostly plain bytes, so runs of clean blocks are tried too.
        while (s.size() < length)
            s += rng() % 4 ? std::string(1, static_cast<char>('a' + rng() % 26))
                           : kPieces[rng() % std::size(kPieces)];
        s += std::string(i % 3, '\0');
        for (const bool escape : {false, true}) {
            ASSERT_EQ(Quoted(s, escape), SlowQuoted(s, escape)) << s << " escape " << escape;
            // A short key read as a whole word: the bytes after it (here ones that would be
            // escaped) are not its own. The block has the 32 bytes the writer may read for a
            // longer key, which the compiler cannot rule out.
            if (s.empty() || s.size() >= 16) continue;
            char in[32];
            std::memset(in, '"', sizeof in);
            std::memcpy(in, s.data(), s.size());
            std::unique_ptr<char[]> room(new char[print::QuotedRoom(s.size())]);
            const std::string_view key(in, s.size());
            ASSERT_EQ(std::string(room.get(), print::WriteShortQuoted(room.get(), key, escape)),
                      SlowQuoted(s, escape))
                << s << " escape " << escape;
        }
    }
    EXPECT_EQ(Quoted("", false), "\"\"");
    EXPECT_EQ(Quoted(std::string(40, '\x01'), false).size(), 2 + 40 * 6u);
}
