/*
 * Prints trees built in code or loaded by the Parser and compares the text with literals, with
 * printf or with a fresh printer's output. String and Bytes return an optional that is empty when
 * the tree can't be printed, and Append adds to a string the caller owns and returns whether it
 * succeeded. Several tests keep one Printer across many trees, because its buffers and bookkeeping
 * must not carry over from one print to the next, even after a failure.
 */
#include "engine/json/Printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "engine/json/Parser.h"

using engine::json::Node;
using engine::json::NodePtr;
using engine::json::Parser;
using engine::json::Printer;

TEST(JsonPrinter, CompactAndPretty) {
    NodePtr t = Node::NewTable();
    t->Set("a", 1);
    t->Set("b", Node::NewArray({1, 2}));
    EXPECT_EQ(Printer().String(*t).value(), R"({"a":1,"b":[1,2]})");
    // The pretty form indents with tabs and puts a space after the colon.
    EXPECT_EQ(Printer(true).String(*t).value(),
              "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t]\n}");

    // The Parser is a temporary, gone before the tree is printed, so the tree must not depend on
    // it. Empty containers stay on one line at any depth, while a container holding an empty one
    // is still broken over lines.
    NodePtr nested = Parser().Load(R"({"e":[],"o":{},"x":[{}]})");
    EXPECT_EQ(Printer(true).String(*nested).value(),
              "{\n\t\"e\": [],\n\t\"o\": {},\n\t\"x\": [\n\t\t{}\n\t]\n}");
    EXPECT_EQ(Printer(true).String(*Node::NewTable()).value(), "{}");
    EXPECT_EQ(Printer(true).String(*Node::NewString("s")).value(), "\"s\"");
    const auto bytes = Printer().Bytes(*t).value();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), R"({"a":1,"b":[1,2]})");
}

TEST(JsonPrinter, Scalars) {
    struct Case {
        NodePtr node;
        const char* want;
    };
    // Doubles are rounded to 15 significant digits, so 0.30000000000000004 prints as 0.3 and does
    // not read back as the same double. The form changes at both ends: 999999999999999 has 15
    // digits and is written out, 1e15 needs 16 and gets an exponent, and 0.0001 is the last power
    // of ten before 1E-05. Exponents have at least two digits, and negative zero loses its sign.
    const Case cases[] = {
        {Node::NewNull(), "null"},
        {Node::NewBool(false), "false"},
        {Node::NewInt(std::numeric_limits<int32_t>::min()), "-2147483648"},
        {Node::NewUInt(4294967295u), "4294967295"},
        {Node::NewLong(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Node::NewULong(18446744073709551615ull), "18446744073709551615"},
        {Node::NewNumber(0.1), "0.1"},
        {Node::NewNumber(1e20), "1E+20"},
        {Node::NewNumber(1.0 / 3), "0.333333333333333"},
        {Node::NewNumber(2.0 / 3), "0.666666666666667"},
        {Node::NewNumber(1e-5), "1E-05"},
        {Node::NewNumber(0.0001), "0.0001"},
        {Node::NewNumber(123456789012345678.0), "1.23456789012346E+17"},
        {Node::NewNumber(1e15), "1E+15"},
        {Node::NewNumber(999999999999999.0), "999999999999999"},
        {Node::NewNumber(9999999999999999.0), "1E+16"},
        {Node::NewNumber(0.30000000000000004), "0.3"},
        {Node::NewNumber(-2.5), "-2.5"},
        {Node::NewNumber(-0.0), "0"},
        {Node::NewNumber(1e100), "1E+100"},
        {Node::NewNumber(5e-324), "4.94065645841247E-324"},
        {Node::NewNumber(std::numeric_limits<double>::max()), "1.79769313486232E+308"},
        {Node::NewNumber(std::nan("")), "NaN"},
        {Node::NewNumber(std::numeric_limits<double>::infinity()), "Infinity"},
        {Node::NewNumber(-std::numeric_limits<double>::infinity()), "-Infinity"},
    };
    Printer printer;
    for (const Case& c : cases)
        EXPECT_EQ(printer.String(*c.node).value(), c.want);
}

// Integers are written as words of digits that may run past the number: inside a container
// the next text must overwrite what spilled. Every digit count, at both ends.
TEST(JsonPrinter, IntegersOfEveryLength) {
    Printer printer;
    for (uint64_t p = 1; p <= 10000000000000000000ull; p *= 10) {
        // Around a power of ten the length changes: for p = 10 these are 9, 10 and 11. The first
        // round also covers 0.
        for (const uint64_t v : {p - 1, p, p + 1}) {
            NodePtr a = Node::NewArray();
            std::string want = "[";
            // The narrower kinds are added only while the value fits them, and the expected text
            // grows in step, so both always list the same elements.
            if (v <= 4294967295u) {
                a->Add(Node::NewUInt(static_cast<uint32_t>(v)));
                want += std::to_string(v) + ",";
            }
            if (v <= 2147483648u) {
                // The negation is done in 64 bits because v may be 2147483648, which a signed
                // 32-bit integer holds only as a negative number.
                const auto i = static_cast<int32_t>(-static_cast<int64_t>(v));
                a->Add(Node::NewInt(i));
                want += std::to_string(i) + ",";
            }
            a->Add(Node::NewULong(v));
            // v can exceed the largest signed 64-bit value, about 9.22 x 10^18. Half of it fits,
            // so the cast and the negation don't overflow.
            a->Add(Node::NewLong(-static_cast<int64_t>(v / 2)));
            want += std::to_string(v) + "," + std::to_string(-static_cast<int64_t>(v / 2)) + "]";
            EXPECT_EQ(printer.String(*a).value(), want);
        }
        // Here p is 10^19, the last power of ten below 2^64. Another multiplication would wrap
        // around to a smaller number, and the loop condition alone would let the loop go on.
        if (p > 1000000000000000000ull) break;
    }
}

// The fast 15-digit path must agree with printf's exactly rounded %.15G everywhere.
TEST(JsonPrinter, DoublesMatchExactFifteenDigitRounding) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> exponent(-320, 320);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<uint64_t> bits;
    // Copies the bits into a double with memcpy, since reading them through a cast pointer would
    // be undefined.
    const auto fromBits = [](uint64_t b) {
        double d;
        std::memcpy(&d, &b, 8);
        return d;
    };
    for (int i = 0; i < 300000; ++i) {
        double d;
        // The six kinds of value take turns, 50000 draws each.
        switch (i % 6) {
            case 0:
                // Exponents reach past the range of a double, so some products are infinite and
                // are skipped below.
                d = mantissa(rng) * std::pow(10.0, exponent(rng));
                break;
            case 1:
                d = fromBits(bits(rng));
                break;
            case 2:  // subnormal
                // Dropping 12 bits clears the sign and the exponent field and leaves only the 52
                // fraction bits.
                d = fromBits(bits(rng) >> 12);
                break;
            case 3:  // a short decimal, as content holds them
                // The remainder keeps the sign of the exponent, so the scale runs from 10^-29 to
                // 10^29.
                d = static_cast<double>(bits(rng) % 100000000) * std::pow(10.0, exponent(rng) % 30);
                break;
            case 4:  // integers of 16 and 17 digits
                // The sum runs from 10^15 to just below 10^17. Above 2^53 the conversion to double
                // may round it to a neighbouring integer.
                d = static_cast<double>(1000000000000000ull + bits(rng) % 99000000000000000ull);
                break;
            default:  // halfway cases in the 16th digit
                d = (static_cast<double>(bits(rng) % 100000000000000ull) + 0.5) *
                    std::pow(10.0, exponent(rng) % 20);
                break;
        }
        // Zero and non-finite values are left out because the printer has its own words for them,
        // where printf gives -0, INF or NAN.
        if (!std::isfinite(d) || d == 0) continue;
        char want[40];
        std::snprintf(want, sizeof want, "%.15G", d);
        // An assertion that stops at the first mismatch, as a fault here could otherwise be
        // reported many thousands of times.
        ASSERT_EQ(Printer::NumberText(d), want) << "bits of " << want;
    }
}

TEST(JsonPrinter, Escapes) {
    struct Case {
        std::string in;
        bool escape;
        std::string want;
    };
    // Quotes, backslashes and control characters are escaped in both modes; the flag adds only the
    // characters beyond ASCII. A slash and the byte 7F stay as they are. With the flag, U+1F600 is
    // split into two units: 0xF600 remains after subtracting 0x10000, its upper part 0x3D gives
    // D83D and its lower part 0x200 gives DE00.
    const Case cases[] = {
        {"q\"b\\s/", false, R"("q\"b\\s/")"},
        {"\b\t\n\f\r", false, R"("\b\t\n\f\r")"},
        {std::string("\x00\x01\x1F\x7F", 4), false, "\"\\u0000\\u0001\\u001F\x7F\""},
        {"\xC3\xA9\xF0\x9F\x98\x80", false, "\"\xC3\xA9\xF0\x9F\x98\x80\""},
        {"\xC3\xA9\xE4\xB8\xAD", true, R"("\u00E9\u4E2D")"},
        {"\xF0\x9F\x98\x80", true, R"("\uD83D\uDE00")"},
        {"a\xFF", true, R"("a\uFFFD")"},
        {"tab\t", true, R"("tab\t")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Printer(false, c.escape).String(*Node::NewString(c.in)).value(), c.want);
    }
    NodePtr t = Node::NewTable();
    t->Set("k\xC3\xA9", 1);
    // Keys follow the same escaping rules as values.
    EXPECT_EQ(Printer(false, true).String(*t).value(), R"({"k\u00E9":1})");
}

// A long text is written straight into its string, sized from the document's text or the
// last text printed; a short one in the printer's own buffer. Any order of them gives what a
// new printer gives.
TEST(JsonPrinter, OnePrinterForLongAndShortTexts) {
    std::string text = "{\n";
    for (int i = 0; i < 3000; ++i)
        text += "    \"key" + std::to_string(i) + "\": [" + std::to_string(i) + ", null, \"v\"],\n";
    // Each generated line ends in a comma, so this last entry is needed to make the text valid.
    text += "    \"last\": {}\n}";
    NodePtr big = Parser().Load(text);
    ASSERT_TRUE(big);
    NodePtr small = Node::NewArray({1, "two"});
    const std::string bigText = Printer().String(*big).value();
    // Guards the test itself: if the text ever became short, the cases below would no longer mix
    // long and short output.
    ASSERT_GT(bigText.size(), 40000u);
    Printer printer;
    // The long tree comes after a short one and after one of its own branches. The raw pointer to
    // that branch stays valid because big still holds the node.
    for (const Node* n : {big.get(), small.get(), big.get(), big->Get("key7").get(), big.get()}) {
        const std::string want = Printer().String(*n).value();
        EXPECT_EQ(printer.String(*n).value(), want);
        std::string appended = "x";
        // Append must add after what the string already holds, hence the "x" in front.
        EXPECT_TRUE(printer.Append(*n, appended));
        EXPECT_EQ(appended, "x" + want);
        const auto bytes = printer.Bytes(*n).value();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), want);
    }
}

// Keys and short strings of a parsed document are read 16 or 32 bytes at a time, past their
// end: every length around those sizes, with a byte to escape at the last place or none,
// must print as the same text built in code does.
TEST(JsonPrinter, DocumentTextsOfEveryShortLength) {
    for (size_t n = 1; n <= 40; ++n) {
        for (const char* last : {"a", "\"", "\n", "\xC3\xA9"}) {
            // The text is n bytes long, or n + 1 when it ends in the two-byte character.
            std::string s(n - 1, 'k');
            s += last;
            NodePtr built = Node::NewTable();
            // The same text serves as a key, as a table value and, below, as an array element, so
            // a different character follows it in each place.
            built->Set(s, s);
            built->Set("x", Node::NewArray({s, 1}));
            for (const bool escape : {false, true}) {
                SCOPED_TRACE(s + (escape ? " escaped" : ""));
                const std::string want = Printer(false, escape).String(*built).value();
                // The expected text, made from the built tree, is loaded and printed again with
                // the same setting, so the two trees differ only in where their strings came from.
                NodePtr parsed = Parser().Load(want);
                ASSERT_TRUE(parsed);
                EXPECT_EQ(Printer(false, escape).String(*parsed).value(), want);
            }
        }
    }
}

TEST(JsonPrinter, FailsOnSharedContainersAndTheEmptyNode) {
    // A container may appear in a tree only once. Being held by a variable as well does not count,
    // so the outcome depends on the tree and not on the number of owners.
    NodePtr shared = Node::NewArray({1});
    NodePtr t = Node::NewTable();
    t->Set("a", shared);
    // Held twice, once in the tree: fine.
    EXPECT_EQ(Printer().String(*t).value(), R"({"a":[1]})");
    t->Set("b", shared);
    EXPECT_FALSE(Printer().String(*t));
    EXPECT_FALSE(Printer(true).String(*t));

    NodePtr deep = Node::NewArray({Node::NewArray({shared}), Node::NewTable()});
    // Gives [[[1]],{"x":[1]}], where the repeated array sits under different parents and at
    // different depths.
    deep->Get(1)->Set("x", shared);
    EXPECT_FALSE(Printer().String(*deep));

    // Empty arrays too, though they need no frame of their own.
    NodePtr empty = Node::NewArray();
    NodePtr twice = Node::NewArray({empty, Node::NewTable()});
    EXPECT_EQ(Printer().String(*twice).value(), "[[],{}]");
    twice->Get(1)->Set("e", empty);
    EXPECT_FALSE(Printer().String(*twice));

    // Shared scalars are not containers.
    NodePtr one = Node::NewInt(1);
    EXPECT_EQ(Printer().String(*Node::NewArray({one, one})).value(), "[1,1]");

    // The empty node has no text, neither as an element nor as the root, so the whole print fails
    // instead of leaving a gap.
    NodePtr withEmpty = Node::NewArray({1});
    withEmpty->Add(Node::empty());
    EXPECT_FALSE(Printer().String(*withEmpty));
    EXPECT_FALSE(Printer().String(*Node::empty()));

    // A printer that failed prints the next tree normally.
    Printer printer;
    EXPECT_FALSE(printer.String(*t));
    std::string out = "x";
    // This is the same array that made the previous print fail, so any mark left on it or in the
    // printer would show here.
    EXPECT_TRUE(printer.Append(*shared, out));
    EXPECT_EQ(out, "x[1]");
    EXPECT_FALSE(printer.Append(*t, out));
    // A failed Append leaves the caller's string as it was, with no partial text at its end.
    EXPECT_EQ(out, "x[1]");
}
