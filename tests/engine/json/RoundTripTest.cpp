/*
 * Builds random JSON trees from numbered seeds, prints each one in compact, pretty and escaped
 * form, parses the three texts and compares the trees that come back with the first one. TreeMaker
 * takes every choice from one random generator, so the seed named in a failure rebuilds the same
 * tree in the same build, while adding or moving a draw changes those that follow. A separate test
 * covers infinities and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "engine/json/Parser.h"
#include "engine/json/Printer.h"
#include "support/JsonTestUtil.h"

using engine::json::Node;
using engine::json::NodePtr;
using engine::json::Parser;
using engine::json::Printer;

namespace {

// Random trees holding only what text can carry back unchanged: integers of the kinds the
// parser gives their values, doubles with at most 15 significant digits and a fraction, and
// strings of any characters (controls, quotes, CJK, emoji).
class TreeMaker {
public:
    explicit TreeMaker(uint32_t seed, bool bmpOnly) : m_rng(seed), m_bmpOnly(bmpOnly) {}

    NodePtr Make(int depth) {
        // Picks 7 to 9 make arrays and tables, so at depth 0, where only 0 to 6 can come up, the
        // node is a leaf and the recursion ends.
        const int pick = Pick(depth > 0 ? 10 : 7);
        switch (pick) {
            case 0:
                return Node::NewNull();
            case 1:
                return Node::NewBool(Pick(2) == 1);
            case 2: {
                const int64_t v = static_cast<int64_t>(m_rng()) >> Pick(63);
                if (v >= 0 && v <= 4294967295LL) return Node::NewUInt(static_cast<uint32_t>(v));
                if (v < 0 && v >= -2147483647LL) return Node::NewInt(static_cast<int32_t>(v));
                return Node::NewLong(v == INT64_MIN ? v + 1 : v);
            }
            case 3: {
                char text[40];
                const double m = std::uniform_real_distribution<double>(1, 10)(m_rng);
                // Builds short decimal text: with 2 decimals, m = 3.14159 and exponent -5 it is
                // "3.14e-5". The draws allow 0 to 13 decimals and exponents from -20 to 19.
                std::snprintf(text, sizeof text, "%.*fe%d", Pick(14), m, Pick(40) - 20);
                const double d = Parser().Load(text)->AsNumber();
                // Printing with 15 significant digits and loading again settles the value on a
                // decimal that a double carries without loss, so the trees can be compared exactly
                // later.
                std::snprintf(text, sizeof text, "%.15G", d);
                NodePtr n = Parser().Load(text);
                // A value such as 3e5 is reprinted as 300000, with no fraction or exponent left.
                // Whenever the parser answers with a kind other than DOUBLE, 0.5 takes its place.
                if (n->GetKind() != Node::Kind::DOUBLE) return Node::NewNumber(0.5);
                return n;
            }
            case 4:
            case 5:
            case 6:
                return Node::NewString(Text());
            case 7:
            case 8: {
                NodePtr a = Node::NewArray();
                for (int i = Pick(6); i > 0; --i)
                    a->Add(Make(depth - 1));
                return a;
            }
            default: {
                NodePtr t = Node::NewTable();
                for (int i = Pick(6); i > 0; --i)
                    t->Set(Text(), Make(depth - 1));
                return t;
            }
        }
    }

private:
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<uint32_t>(n)); }

    std::string Text() {
        // Each piece is a whole UTF-8 character, so joining them in any order gives valid text.
        // The loop below finds the emoji by its index, 14, which an insertion ahead of it would
        // shift.
        static const char* kPieces[] = {"a",
                                        "Z",
                                        "0",
                                        " ",
                                        "\"",
                                        "\\",
                                        "/",
                                        "\n",
                                        "\t",
                                        "\x01",
                                        "\x7F",
                                        "\xC3\xA9",
                                        "\xE4\xB8\xAD",
                                        "\xEF\xBF\xBD",
                                        "\xF0\x9F\x98\x80",
                                        "{",
                                        "]",
                                        ","};
        std::string s;
        for (int i = Pick(12); i > 0; --i) {
            int k = Pick(static_cast<int>(std::size(kPieces)));
            if (m_bmpOnly && k == 14) k = 0;  // the emoji
            s += kPieces[k];
        }
        return s;
    }

    std::mt19937 m_rng;
    bool m_bmpOnly;
};

}  // namespace

TEST(JsonRoundTrip, PrintedTreesParseBackTheSame) {
    Parser parser;
    Printer compact, pretty(true), escaped(false, true);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        TreeMaker maker(seed, false);
        NodePtr tree = maker.Make(5);
        const std::string text = compact.String(*tree).value();
        NodePtr back = parser.Load(text);
        ASSERT_TRUE(back) << text;
        ASSERT_TRUE(testing_support::SameTree(*tree, *back)) << text;
        // An equal tree is not enough here: printing what was read must also give the same bytes.
        EXPECT_EQ(compact.String(*back).value(), text);

        NodePtr fromPretty = parser.Load(pretty.String(*tree).value());
        ASSERT_TRUE(fromPretty);
        EXPECT_TRUE(testing_support::SameTree(*tree, *fromPretty));

        // Escaped text carries every character back unchanged, emoji (surrogate pairs) too.
        const std::string ascii = escaped.String(*tree).value();
        // The byte is read as unsigned because a signed char holding 0xC3 would be negative and
        // pass the check.
        for (unsigned char c : ascii)
            ASSERT_LT(c, 0x80);
        NodePtr fromEscaped = parser.Load(ascii);
        ASSERT_TRUE(fromEscaped);
        EXPECT_TRUE(testing_support::SameTree(*tree, *fromEscaped)) << ascii;
    }
}

TEST(JsonRoundTrip, NonFiniteDoublesReadBack) {
    NodePtr a = Node::NewArray({std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()});
    const std::string text = Printer().String(*a).value();
    EXPECT_EQ(text, "[Infinity,-Infinity,NaN]");
    NodePtr back = Parser().Load(text);
    ASSERT_TRUE(back);
    // NaN is unequal to itself under ==, so this passes only because SameTree counts two NaNs as
    // the same.
    EXPECT_TRUE(testing_support::SameTree(*a, *back));
    EXPECT_EQ(back->Get(0)->GetKind(), Node::Kind::DOUBLE);
}
