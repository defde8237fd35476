#include "app/JsonLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::JsonLines;

TEST(JsonLines, LinesOfKeysAndItems) {
    const JsonLines lines(
        "{\"objects\": [\n"
        "  {\"name\": \"A\"},\n"
        "  {\"fields\": {\n"
        "     \"F\\u00e9\": 1, // a comment\n"
        "     /* another */ \"G\": [[1],\n"
        "       [2]]}}]}");
    EXPECT_EQ(lines.LineOf({}), 1);
    EXPECT_EQ(lines.LineOf({"objects", "1"}), 3);
    EXPECT_EQ(lines.LineOf({"objects", "1", "fields", "Fé"}), 4);
    EXPECT_EQ(lines.LineOf({"objects", "1", "fields", "G", "1"}), 6);
    // A place the text lacks takes the line of the nearest one it has.
    EXPECT_EQ(lines.LineOf({"objects", "1", "fields", "H"}), 3);
    EXPECT_EQ(lines.LineOf({"objects", "7"}), 1);
}

TEST(JsonLines, OddTextEndsAndDeepTextStaysCheap) {
    // Bytes the parser skips, and text that is not JSON, still end the scan.
    const JsonLines odd(std::string("[1, \0\0\0 {\"a\": 1}, / ]", 22));
    EXPECT_EQ(odd.LineOf({"1"}), 1);
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "[\n";
    const JsonLines lines(deep, 1000);
    EXPECT_EQ(lines.LineOf({"0", "0"}), 3);
}

}  // namespace
