/*
 * Checks the JSON parser on text and on its binary form, mostly through tables of inputs with the
 * expected result beside them. Text goes through Load, which gives an empty pointer on a fault and
 * leaves the offset and reason in the parser; binary goes through LoadBinary, which throws.
 * Results are compared by kind and value, or printed back to compact text and compared as a whole.
 * Most tests use one parser for many inputs, so they also show that nothing left from one load
 * disturbs the next.
 */
#include "engine/json/Parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "engine/json/Printer.h"
#include "support/JsonTestUtil.h"

using engine::json::JsonError;
using engine::json::Node;
using engine::json::NodePtr;
using engine::json::Parser;
using K = engine::json::Node::Kind;

namespace {

// Turns pairs of hex digits into bytes. Spaces may stand between pairs but not inside one, because
// two characters are always taken together: "0D 02" gives 13 and 2.
std::vector<uint8_t> Hex(const char* hex) {
    std::vector<uint8_t> out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

std::string Compact(const NodePtr& n) {
    return engine::json::Printer().String(n).value_or("<none>");
}

}  // namespace

TEST(JsonParser, NumberKinds) {
    Parser parser;
    NodePtr a = parser.Load(
        "[1, -2, 3000000000, 4294967296, -2147483648, 0.5, 1e3, -2147483647, "
        "-0, 9223372036854775808, -99999999999999999999999]");
    ASSERT_TRUE(a);
    // Whole numbers without a minus sign are UINT as long as they fit 32 bits: 3000000000 does,
    // 4294967296 is one too many and becomes LONG. On the negative side INT ends at -2147483647,
    // so -2147483648 is already LONG. "-0" counts as UINT, and a fraction or an exponent makes a
    // DOUBLE even where the value is whole, as in 1e3.
    const K want[] = {K::UINT,   K::INT, K::UINT, K::LONG, K::LONG, K::DOUBLE,
                      K::DOUBLE, K::INT, K::UINT, K::LONG, K::LONG};
    ASSERT_EQ(a->Count(), static_cast<int>(std::size(want)));
    for (int i = 0; i < a->Count(); ++i)
        EXPECT_EQ((*a)[i].GetKind(), want[i]) << "element " << i;
    EXPECT_EQ((*a)[6].AsNumber(), 1000.0);
    EXPECT_EQ((*a)[4].AsLong(), -2147483648LL);
    // Magnitudes saturate at the largest signed 64-bit value.
    EXPECT_EQ((*a)[9].AsLong(), std::numeric_limits<int64_t>::max());
    // The limit is applied to the digits before the sign, so the lowest result is minus the
    // largest value, one above the smallest 64-bit number.
    EXPECT_EQ((*a)[10].AsLong(), -std::numeric_limits<int64_t>::max());
}

TEST(JsonParser, Doubles) {
    struct Case {
        const char* text;
        double want;
    };
    // Covers both ends of the range: too large gives infinity, too small gives 0, and an exponent
    // too long for an integer must not wrap round into a wrong value.
    const Case cases[] = {
        {"0.3", 0.3},  // divided by the exact 10, not multiplied by an inexact 0.1
        {"-0.5", -0.5},
        {"123.456e-2", 1.23456},
        {"1E2", 100.0},
        {"1e+2", 100.0},
        {"2.5e-3", 0.0025},
        {"-65.613616999999977", -65.613616999999977},
        {"1e308", 1e308},
        {"1e309", std::numeric_limits<double>::infinity()},
        {"1e-308", 1e-308},
        {"1e-309", 0.0},   // beyond the table: 0
        {"0.0e400", 0.0},  // zero stays zero, not 0 x infinity
        {"12345678901234567890.5", 12345678901234567890.0},
        {"0.1234567890123456789012345", 0.12345678901234568},
        {"1e99999999999999999999", std::numeric_limits<double>::infinity()},
        {"-29223372E-6854775808294967296218", -0.0},
    };
    Parser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NodePtr n = parser.Load(c.text);
        ASSERT_TRUE(n);
        ASSERT_EQ(n->GetKind(), K::DOUBLE);
        // Compared exactly, since a result that is off by the last bit is a failure here.
        EXPECT_EQ(n->AsNumber(), c.want);
    }
}

// Every decimal reads as its nearest double, as strtod gives it: coordinates with 15 to 17
// significant digits, long fractions, and values next to the exact fast path's limits.
TEST(JsonParser, DoublesAreCorrectlyRounded) {
    // (m x 10^k with k <= -309 stays 0, as the Doubles cases show.)
    std::vector<std::string> texts = {"9007199254740993.0",
                                      "9007199254740995.0",
                                      "2.5e-307",
                                      "1.7976931348623157e308",
                                      "0.30000000000000004",
                                      "123456789012345678901234.5e-3",
                                      "7.3177701707893310e+15",
                                      "1e23",
                                      "8.589973e9"};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    char text[48];
    for (int i = 0; i < 20000; ++i) {
        // The shift keeps 53 random bits, as many as a double holds; scaling by 2^-53 brings them
        // into 0 to 1, and the rest spreads them from -200 up to 200.
        const double v = std::ldexp(static_cast<double>(rng() >> 11), -53) * 400.0 - 200.0;
        // Between 13 and 17 digits after the point.
        std::snprintf(text, sizeof text, "%.*f", 13 + static_cast<int>(rng() % 5), v);
        texts.push_back(text);
        // The same value scaled by a power of two from 2^-100 to 2^99, written with an exponent
        // and 16 to 18 significant digits.
        std::snprintf(text, sizeof text, "%.*e", 15 + static_cast<int>(rng() % 3),
                      std::ldexp(v, static_cast<int>(rng() % 200) - 100));
        texts.push_back(text);
        // Whole digit strings up to 2^64 - 1 times 10^-27 to 10^27: the range read by one
        // product with a power of five.
        std::snprintf(text, sizeof text, "%llue%d",
                      static_cast<unsigned long long>((rng() >> (rng() % 60)) | 1),
                      static_cast<int>(rng() % 55) - 27);
        // The random shift of 0 to 59 bits varies the length of the number, and setting the lowest
        // bit keeps it from being zero.
        texts.push_back(text);
    }
    // Exactly halfway between two doubles: 2^53 + 1 and neighbours, scaled by ten.
    for (const char* t : {"90071992547409930e-1", "90071992547409950e-1", "9007199254740993e0",
                          "18446744073709551615e-27", "18446744073709551615e27", "1e-27", "1e27"})
        texts.push_back(t);
    Parser parser;
    int wrong = 0;
    for (const std::string& t : texts) {
        NodePtr n = parser.Load(t);
        ASSERT_TRUE(n) << t;
        // Only a mismatch raises the count, and only the first five are printed; the check after
        // the loop still sees the total.
        if (n->AsNumber() != std::strtod(t.c_str(), nullptr) && ++wrong <= 5)
            ADD_FAILURE() << t << " reads as " << n->AsNumber();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(JsonParser, Grammar) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {R"({"a": 1 /* note */, "b": 2})", true},
        {"/* lead */ [1/*x*/,2]/* tail */", true},
        {"1/**/", true},
        {"true/**/", true},
        {std::string(" \t\r\n7\0\0", 8), true},
        {"[]", true},
        {"{}", true},
        {"[[], {}, [[]]]", true},
        {"0.0e5", true},
        {R"({"a":1,})", false},
        {"[1,]", false},
        {"[,]", false},
        {"0e5", false},
        {"-0E1", false},
        {"// line\n1", false},
        {"1 // line", false},
        {"/* open", false},
        {"/*/ 1", false},
        {"1 2", false},
        {"", false},
        {"   ", false},
        {"01", false},
        {"-", false},
        {"1.", false},
        {".5", false},
        {"+1", false},
        {"1e", false},
        {"1e+", false},
        {"tru", false},
        {"truex", false},
        {"nul", false},
        {"[1 2]", false},
        {R"({"a" 1})", false},
        {"{1:2}", false},
        {"{'a':1}", false},
        {"[1]]", false},
        {"[1", false},
        {R"("abc)", false},
        {"\"a\x01\"", false},
        {R"("\x")", false},
        {R"("\u12")", false},
        {R"("\u12G4")", false},
        {"\xEF\xBB\xBF{}", false},  // a byte order mark is not whitespace
        // The printer's words for non-finite doubles, exactly as it writes them.
        {"NaN", true},
        {"[Infinity, -Infinity/**/,NaN]", true},
        {"nan", false},
        {"-NaN", false},
        {"+Infinity", false},
        {"infinity", false},
        {"Inf", false},
        {"- Infinity", false},
        {"NaNx", false},
        {"Infinity1", false},
        {R"({NaN: 1})", false},
    };
    Parser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<bool>(parser.Load(c.text)), c.ok);
    }
    // Blanks around a single value leave its kind and value alone.
    EXPECT_EQ(parser.Load(" 7 ")->GetKind(), K::UINT);
    EXPECT_EQ(parser.Load(" 7 ")->AsUInt(), 7u);
}

TEST(JsonParser, Strings) {
    struct Case {
        std::string text;
        std::string want;
    };
    // Broken UTF-8 does not fail the load but is replaced by U+FFFD, written EF BF BD here. A
    // sequence that is cut short or not allowed gives one replacement however many bytes it has,
    // as with ED A0 80, while two stray continuation bytes give two. The byte that ends a cut
    // sequence is kept: the space after E4 B8 is still there. In the row with two high halves, the
    // first stands alone and the second pairs with the low half.
    const Case cases[] = {
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u00E9\u4e2D")", "\xC3\xA9\xE4\xB8\xAD"},
        // A surrogate pair is one character; a lone half is U+FFFD.
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uDBFF\uDFFFz")", "\xF4\x8F\xBF\xBFz"},
        {R"("\ud83d")", "\xEF\xBF\xBD"},
        {R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\ud83dx\ude00")", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
        {R"("\ud83d\u0041")",
         "\xEF\xBF\xBD"
         "A"},
        {R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {R"("\ud83d\n")", "\xEF\xBF\xBD\n"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0000")", std::string(1, '\0')},
        {"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
        {"\"a\xFFz\"", "a\xEF\xBF\xBDz"},
        {"\"\xC3\"", "\xEF\xBF\xBD"},
        {"\"\xC0\x80\"", "\xEF\xBF\xBD"},
        {"\"\xE4\xB8 \"", "\xEF\xBF\xBD "},
        {"\"\xED\xA0\x80\"", "\xEF\xBF\xBD"},
        {"\"\xF4\x90\x80\x80\"", "\xEF\xBF\xBD"},
        {"\"\x80\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\"\xC3\\u00a9\"", "\xEF\xBF\xBD\xC2\xA9"},
        {"\"" + std::string(3000, 'x') + "\\n\"", std::string(3000, 'x') + "\n"},
    };
    Parser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NodePtr n = parser.Load(c.text);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->AsString(), c.want);
    }
}

TEST(JsonParser, DuplicateKeyKeepsLaterValueInEarlierPosition) {
    Parser parser;
    NodePtr t = parser.Load(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(Compact(t), R"({"a":3,"b":2})");
    // The same rule with 30 keys, enough for a large table: k5 comes back at the end with a
    // string, so the count stays 30 and the string sits at index 5.
    std::string big = "{";
    for (int i = 0; i < 30; ++i)
        big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    big += "\"k5\":\"again\"}";
    t = parser.Load(big);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Count(), 30);
    EXPECT_EQ(t->AsTable().At(5)->value->AsString(), "again");
}

TEST(JsonParser, DeepNestingHasNoLimit) {
    // Deep enough that a call per level could run out of stack, in parsing, printing or freeing
    // the tree.
    const int depth = 200000;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    Parser parser;
    NodePtr n = parser.Load(text);
    ASSERT_TRUE(n);
    EXPECT_EQ(engine::json::Printer().String(*n).value(), text);
    // One closing bracket is missing, so the fault shows only at the very end, with all levels
    // still open.
    EXPECT_FALSE(parser.Load(std::string(depth, '[') + std::string(depth - 1, ']')));
}

TEST(JsonParser, ErrorPosition) {
    Parser parser;
    EXPECT_FALSE(parser.Load("[1,\n 2,]"));
    // Offsets count bytes from 0, the line break included: the bracket after the second comma is
    // byte 7.
    EXPECT_EQ(parser.ErrorOffset(), 7u);
    EXPECT_STREQ(parser.ErrorReason(), "a value is missing (trailing comma?)");
    EXPECT_TRUE(parser.Load("[1]"));
    EXPECT_FALSE(parser.Load(R"({"a": tru})"));
    // The offset is that of the word's first letter, not of the place where "tru" stops matching.
    EXPECT_EQ(parser.ErrorOffset(), 6u);
}

TEST(JsonParser, BinaryValues) {
    struct Case {
        const char* hex;
        const char* want;
        K kind;
    };
    // The first byte is a tag that fixes the kind; numbers follow with their lowest byte first, so
    // 02 00 80 is 0x8000, or -32768. Strings, arrays and tables carry a four-byte count, and a
    // count of -1 (FF FF FF FF) reads as empty. A table's entries are a tagged string followed by
    // a value, and as in text a repeated key keeps the later value.
    const Case cases[] = {
        {"00 FF", "-1", K::INT},
        {"01 FF", "255", K::UINT},
        {"02 00 80", "-32768", K::INT},
        {"03 FF FF", "65535", K::UINT},
        {"04 00 00 00 80", "-2147483648", K::INT},
        {"05 FF FF FF FF", "4294967295", K::UINT},
        {"06 FF FF FF FF FF FF FF FF", "-1", K::LONG},
        {"07 FF FF FF FF FF FF FF FF", "18446744073709551615", K::ULONG},
        {"09 00 00 00 00 00 00 F8 3F", "1.5", K::DOUBLE},
        {"0A", "true", K::BOOLEAN},
        {"0B", "false", K::BOOLEAN},
        {"0C", "null", K::NULL_},
        {"0D 02 00 00 00 C3 A9", "\"\xC3\xA9\"", K::STRING},
        {"0D 01 00 00 00 FF", "\"\xEF\xBF\xBD\"", K::STRING},
        {"0D FF FF FF FF", "\"\"", K::STRING},
        {"0E 02 00 00 00 0A 0E 00 00 00 00", "[true,[]]", K::ARRAY},
        {"0E FF FF FF FF", "[]", K::ARRAY},
        {"0F 01 00 00 00 0D 01 00 00 00 61 0A", R"({"a":true})", K::TABLE},
        {"0F 02 00 00 00 0D 01 00 00 00 61 0A 0D 01 00 00 00 61 0B", R"({"a":false})", K::TABLE},
        {"0A 0B 0C", "true", K::BOOLEAN},  // later bytes are ignored
    };
    Parser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        NodePtr n = parser.LoadBinary(Hex(c.hex));
        EXPECT_EQ(n->GetKind(), c.kind);
        EXPECT_EQ(Compact(n), c.want);
    }
}

TEST(JsonParser, BinaryErrors) {
    const char* bad[] = {
        "",                                     // nothing to read
        "08 00 00 80 3F",                       // float tag is not accepted
        "10",                                   // unknown tag
        "FF",                                   //
        "04 01 02",                             // ends early
        "0D 05 00 00 00 61",                    // string ends early
        "0E 02 00 00 00 0A",                    // array ends early
        "0E FF FF FF 7F 0A",                    // a huge count is not trusted
        "0F 01 00 00 00 0A 0A",                 // key is not a string
        "0F 01 00 00 00 0D 01 00 00 00 61",     // value missing
        "0E 01 00 00 00 0F 01 00 00 00 00 0A",  // nested key not a string
    };
    Parser parser;
    // Each input is loaded by a parser that has just failed on the one before.
    for (const char* hex : bad) {
        SCOPED_TRACE(hex);
        EXPECT_THROW(parser.LoadBinary(Hex(hex)), JsonError);
    }
    // The parser is usable again after an error.
    EXPECT_EQ(Compact(parser.LoadBinary(Hex("0A"))), "true");
}

TEST(JsonParser, BinaryMerge) {
    Parser parser;
    NodePtr root = parser.LoadBinary(Hex("0F 01 00 00 00 0D 01 00 00 00 61 0A"));
    // A null in the delta removes the key from the tree it is merged into, which leaves the table
    // empty.
    root = parser.LoadBinary(Hex("0F 01 00 00 00 0D 01 00 00 00 61 0C"), root);
    EXPECT_EQ(Compact(root), "{}");

    // {"a":1,"t":{"x":1,"y":2},"keep":true} merged with
    // {"t":{"y":null,"z":3},"a":[],"n":null,"new":false}
    root = parser.Load(R"({"a":1,"t":{"x":1,"y":2},"keep":true})");
    // Held from before the merge, to compare with the table found under the same key afterwards.
    NodePtr inner = root->Get("t");
    const auto delta =
        Hex("0F 04 00 00 00"
            " 0D 01 00 00 00 74 0F 02 00 00 00 0D 01 00 00 00 79 0C 0D 01 00 00 00 7A 01 03"
            " 0D 01 00 00 00 61 0E 00 00 00 00"
            " 0D 01 00 00 00 6E 0C"
            " 0D 03 00 00 00 6E 65 77 0B");
    NodePtr merged = parser.LoadBinary(delta, root);
    EXPECT_EQ(merged, root);
    // "a" is replaced but keeps its place at the front, "y" is removed and "z" added inside "t",
    // and "keep", which the delta does not name, is untouched. The null for "n" removes nothing
    // and adds nothing, and "new" goes to the end.
    EXPECT_EQ(Compact(root), R"({"a":[],"t":{"x":1,"z":3},"keep":true,"new":false})");
    EXPECT_EQ(root->Get("t"), inner);  // nested tables are merged in place

    // A delta that is not a table replaces the tree.
    EXPECT_EQ(Compact(parser.LoadBinary(Hex("01 05"), root)), "5");
    // A table delta cannot merge into a non-table; an empty one leaves it alone.
    EXPECT_THROW(parser.LoadBinary(Hex("0F 01 00 00 00 0D 01 00 00 00 61 0A"), Node::NewInt(1)),
                 JsonError);
    EXPECT_EQ(Compact(parser.LoadBinary(Hex("0F 00 00 00 00"), Node::NewInt(1))), "1");
}

// Text long enough for the 16- and 32-byte paths: keys and strings of every length up to 40
// (plain, escaped, non-ASCII, invalid), after blank runs of every form, each run following
// another of a different length.
TEST(JsonParser, StringsAndBlanksInLongText) {
    // With the newline the longer runs are 15, 31, 32 and 46 bytes, just under, at and beyond the
    // widths of the wide paths. The run with a zero byte gives its length, or it would end there.
    const std::string blanks[] = {" ",
                                  "\n",
                                  "\n  ",
                                  "\n" + std::string(14, ' '),
                                  "\n" + std::string(30, ' '),
                                  "\n" + std::string(31, ' '),
                                  "\n" + std::string(45, ' '),
                                  "\n\t  ",
                                  "\n    \r\n  ",
                                  std::string("\n  \0 ", 5),
                                  "\n  /* c */  ",
                                  "  \n\n   "};
    struct Piece {
        std::string text;
        std::string want;
    };
    // What is written in the text, and what it must read as.
    const Piece pieces[] = {{"a", "a"},
                            {"\\n", "\n"},
                            {"\\u00e9", "\xC3\xA9"},
                            {"\xE5\x90\x8D", "\xE5\x90\x8D"},
                            {"\xFF", "\xEF\xBF\xBD"},
                            {"\\\"", "\""}};
    std::string text = "{";
    std::vector<std::string> want;
    for (const std::string& before : blanks) {
        for (const Piece& piece : pieces) {
            for (size_t len = 0; len <= 40; ++len) {
                // The special piece goes in after a third of the filler, so it moves along as the
                // string grows: at length 40 there are 13 x before it and 27 y after it.
                const size_t at = len / 3;
                // The running number keeps the keys apart; two equal keys would merge into one
                // entry and upset the count below.
                std::string key = std::to_string(want.size()) + std::string(at, 'x');
                std::string keyWant = key;
                key += piece.text + std::string(len - at, 'y');
                keyWant += piece.want + std::string(len - at, 'y');
                // The run after the colon changes with the length, so its neighbours are usually
                // of another form.
                text += before + "\"" + key + "\":" + blanks[len % std::size(blanks)] + "\"" + key +
                        "\"" + before + ",";
                want.push_back(keyWant);
            }
        }
    }
    // Overwrites the last comma, which would be refused before a closing brace.
    text.back() = '}';
    Parser parser;
    for (int round = 0; round < 2; ++round) {  // the second starts with what the first learnt
        NodePtr t = parser.Load(text);
        ASSERT_TRUE(t) << parser.ErrorReason() << " at " << parser.ErrorOffset();
        // 12 runs, 6 pieces and 41 lengths make 2952 entries.
        ASSERT_EQ(t->Count(), static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const auto& e = *t->AsTable().At(static_cast<int>(i));
            ASSERT_EQ(e.key, want[i]) << i;
            ASSERT_EQ(e.value->AsString(), want[i]) << i;
        }
    }
    // Escapes that make a long text grow its scratch room many times.
    std::string escaped = "\"";
    std::string escapedWant;
    for (int i = 0; i < 3000; ++i) {
        escaped += i % 2 ? "\\u4e2d" : "ab\\n";
        escapedWant += i % 2 ? "\xE4\xB8\xAD" : "ab\n";
    }
    EXPECT_EQ(parser.Load(escaped + "\"")->AsString(), escapedWant);

    // Faults right after a long indentation are still found where they are.
    const std::string lead = "[1,\n" + std::string(20, ' ') + "2,\n" + std::string(20, ' ');
    struct Bad {
        std::string tail;
        const char* reason;
    };
    // Each tail starts with the faulty character, so the expected offset is the length of the
    // lead: 4 + 20 + 3 + 20 = 47.
    const Bad bad[] = {{"/ 2]", "'/' starts no comment (only /* ... */ comments are accepted)"},
                       {"\x01 2]", "unexpected character"},
                       {"]" + std::string(40, ' '), "a value is missing (trailing comma?)"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.tail);
        EXPECT_FALSE(parser.Load(lead + b.tail));
        EXPECT_EQ(parser.ErrorOffset(), lead.size());
        // The reasons are compared word for word, so a change to the parser's messages must be
        // made here too.
        EXPECT_STREQ(parser.ErrorReason(), b.reason);
    }
}
