#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Graphic.h"

namespace {

using engine::Text;

TEST(TextRevealTest, CountsCodePointsAndKeepsTags) {
    struct Case {
        std::string text;
        bool rich;
        size_t count;
        std::string shown;
        size_t length;
    };
    const Case cases[] = {
        {"abc", false, 2, "ab", 3},
        {"你好吗", false, 1, "你", 3},  // one CJK character is one step
        {"你好吗", false, 9, "你好吗", 3},
        {"a😀b", false, 2, "a😀", 3},
        {"q\u0301x", false, 1, "q", 3},  // a combining mark is a step of its own
        {"<color=#ff0000>红</color>字", true, 1, "<color=#ff0000>红</color>", 2},
        {"<color=#ff0000>红</color>字", false, 1, "<", 25},  // not rich: tags are text
        {"<size=40>大</size>", true, 0, "<size=40>", 1},
        {"", true, 3, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::Reveal(c.text, c.count, c.rich), c.shown);
        EXPECT_EQ(Text::VisibleLength(c.text, c.rich), c.length);
    }
}

}  // namespace
