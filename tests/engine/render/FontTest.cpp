#include <gtest/gtest.h>

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

std::shared_ptr<Font> SystemFont() {
    std::string file;
    int index = 0;
    std::string error;
    if (!Font::FindSystemFont("zh-cn", file, index)) return nullptr;
    return Font::Open(file, index, error);
}

TEST(Font, FontconfigFindsAChineseFont) {
    std::string file;
    int index = -1;
    ASSERT_TRUE(Font::FindSystemFont("zh-cn", file, index)) << "install fonts-wqy-microhei";
    EXPECT_GE(index, 0);
    // A language no installed font covers is refused rather than answered with any font.
    EXPECT_FALSE(Font::FindSystemFont("xx-nonexistent", file, index));
}

TEST(Font, GlyphsAreCachedInOneGrowingAtlas) {
    auto font = SystemFont();
    ASSERT_TRUE(font);
    GlyphAtlas* atlas = font->Atlas(20);
    ASSERT_TRUE(atlas);
    const Glyph* a = atlas->Get(U'云');
    ASSERT_TRUE(a);
    EXPECT_GT(a->width, 0);
    EXPECT_GT(a->advance, 0);
    const uint64_t revision = atlas->texture()->revision;
    EXPECT_EQ(atlas->Get(U'云'), a);  // cached: nothing drawn again
    EXPECT_EQ(atlas->texture()->revision, revision);
    EXPECT_EQ(atlas->Get(0x10FFFD), nullptr);  // no glyph in the font

    // Enough glyphs to outgrow the first rows; placed glyphs keep their spots.
    const Glyph before = *a;
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c)
        atlas->Get(c);
    EXPECT_GT(atlas->texture()->height, 64);
    EXPECT_EQ(atlas->Get(U'云')->y, before.y);
    EXPECT_EQ(font->Atlas(20), atlas);
}

TEST(Font, RichTextColoursSizesAndWrapping) {
    auto font = SystemFont();
    ASSERT_TRUE(font);
    DrawList2D list;
    TextDraw::Style style;
    style.size = 20;
    const Vec2 plain = TextDraw::Draw(nullptr, *font, "云雾", {0, 100}, style);
    EXPECT_GT(plain.x, 30);
    EXPECT_GE(plain.y, 20);

    TextDraw::Draw(&list, *font, "a<color=#ff0000>b</color>c<size=40>D</size><bogus>", {0, 100},
                   style);
    // Two atlases (sizes 20 and 40), so three batches in order: "abc", "D", "<bogus>".
    ASSERT_EQ(list.batchCount(), 3);
    const auto& small = list.batch(0).mesh.vertices;
    ASSERT_GE(small.size(), 12u);
    EXPECT_EQ(small[0].color, Color::White());
    EXPECT_EQ(small[4].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(small[8].color, Color::White());
    EXPECT_EQ(list.batch(1).mesh.vertices.size(), 4u);
    EXPECT_EQ(list.quadCount(), 3 + 1 + 7);  // an unknown tag prints as text

    style.maxWidth = plain.x * 0.75f;
    const Vec2 wrapped = TextDraw::Draw(nullptr, *font, "云雾云雾", {0, 100}, style);
    EXPECT_LE(wrapped.x, style.maxWidth);
    EXPECT_GE(wrapped.y, plain.y * 2);
}

TEST(Font, NoFontFileIsAnError) {
    std::string error;
    EXPECT_FALSE(Font::Open("/nonexistent/font.ttf", 0, error));
    EXPECT_EQ(error, "cannot read font /nonexistent/font.ttf");
    EXPECT_FALSE(Font::Open("/etc/hostname", 0, error));
    EXPECT_EQ(error, "not a font: /etc/hostname");
}

}  // namespace
