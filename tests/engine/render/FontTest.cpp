#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/render/UiAtlas.h"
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

TEST(Font, GlyphsAreCachedInOneGrowingPage) {
    UiAtlas::Clear();
    auto font = SystemFont();
    ASSERT_TRUE(font);
    GlyphAtlas* atlas = font->Atlas(20);
    ASSERT_TRUE(atlas);
    const Glyph* a = atlas->Get(U'云');
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->page);
    EXPECT_GT(a->width, 0);
    EXPECT_GT(a->advance, 0);
    const uint64_t revision = a->page->revision;
    const int height = a->page->height;
    EXPECT_EQ(atlas->Get(U'云'), a);  // cached: nothing drawn again
    EXPECT_EQ(a->page->revision, revision);
    EXPECT_EQ(atlas->Get(0x10FFFD), nullptr);  // no glyph in the font

    // Enough glyphs to outgrow the page's first rows; placed glyphs keep their spots.
    const Glyph before = *a;
    for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c)
        atlas->Get(c);
    EXPECT_GT(a->page->height, height);
    EXPECT_EQ(atlas->Get(U'云')->y, before.y);
    EXPECT_EQ(atlas->Get(U'云')->page, before.page);
    EXPECT_EQ(font->Atlas(20), atlas);

    // The pages dropped (a reset): the font's glyphs go into the new ones.
    UiAtlas::Clear();
    const Glyph* again = atlas->Get(U'云');
    ASSERT_TRUE(again);
    EXPECT_NE(again->page, before.page);
    EXPECT_EQ(UiAtlas::stats().glyphs, 1);
}

// A short label, then a text whose later glyphs grow the atlas, in one frame's list: every
// glyph, the label's and the early ones too, maps its texture pixels one to one onto the
// screen.
TEST(Font, GlyphsPlacedBeforeTheAtlasGrowsKeepTheirPixels) {
    auto font = SystemFont();
    ASSERT_TRUE(font);
    std::string text;
    for (char32_t c = 0x5000; c < 0x5000 + 1500; ++c) {  // three UTF-8 bytes each
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    UiAtlas::Clear();  // a page still at its first height
    TextDraw::Style style;
    style.size = 23;
    DrawList2D list;
    TextDraw::Draw(&list, *font, "云雾", {0, 300}, style);
    ASSERT_EQ(list.batchCount(), 1);
    const int heightBefore = list.batch(0).texture->height;
    TextDraw::Draw(&list, *font, text, {0, 100}, style);
    list.Finish();
    const Texture& atlas = *list.batch(0).texture;
    ASSERT_GT(atlas.height, heightBefore);
    ASSERT_EQ(list.batchCount(), 1);
    const auto& v = list.batch(0).mesh.vertices;
    ASSERT_GE(v.size(), 4u * 300);
    EXPECT_GT(v[0].position.y, 250) << "the label's glyphs come first";
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        float minY = v[q].position.y, maxY = minY, minV = v[q].uv.y, maxV = minV;
        for (size_t k = q; k < q + 4; ++k) {
            minY = std::min(minY, v[k].position.y);
            maxY = std::max(maxY, v[k].position.y);
            minV = std::min(minV, v[k].uv.y);
            maxV = std::max(maxV, v[k].uv.y);
        }
        ASSERT_NEAR((maxV - minV) * static_cast<float>(atlas.height), maxY - minY, 0.01f)
            << "glyph " << q / 4;
    }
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
    // Sizes 20 and 40 share the UI's pages, so "abc", "D" and "<bogus>" (an unknown tag
    // prints as text) are one batch, in that order.
    ASSERT_EQ(list.batchCount(), 1);
    const auto& v = list.batch(0).mesh.vertices;
    ASSERT_EQ(v.size(), 4u * (3 + 1 + 7));
    EXPECT_EQ(v[0].color, Color::White());
    EXPECT_EQ(v[4].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(v[8].color, Color::White());
    EXPECT_GT(v[14].position.y - v[12].position.y, v[2].position.y - v[0].position.y) << "D";

    style.maxWidth = plain.x * 0.75f;
    const Vec2 wrapped = TextDraw::Draw(nullptr, *font, "云雾云雾", {0, 100}, style);
    EXPECT_LE(wrapped.x, style.maxWidth);
    EXPECT_GE(wrapped.y, plain.y * 2);
}

// Each wrapped line moves by its own share of the room left in the box, the block by the
// height left over; rich text keeps its colours and whole pixels stay whole.
TEST(Font, AlignedTextMovesEachLineInsideItsBox) {
    auto font = SystemFont();
    ASSERT_TRUE(font);
    TextDraw::Style style;
    style.size = 20;
    const float lineOne = TextDraw::Draw(nullptr, *font, "云雾", {0, 0}, style).x;
    const float lineTwo = TextDraw::Draw(nullptr, *font, "云", {0, 0}, style).x;
    const std::string text = "<color=#ff0000>云</color>雾云";  // wraps after two characters
    style.maxWidth = lineOne + lineTwo / 2;
    style.boxHeight = 200;
    DrawList2D upperLeft;
    const Vec2 size = TextDraw::Draw(&upperLeft, *font, text, {10, 300}, style);
    ASSERT_EQ(upperLeft.quadCount(), 3);
    const struct {
        Vec2 align;
        float dxOne, dxTwo, dy;
    } cases[] = {
        {{0.5f, 0.5f},
         (style.maxWidth - lineOne) / 2,
         (style.maxWidth - lineTwo) / 2,
         (200 - size.y) / 2},
        {{1, 1}, style.maxWidth - lineOne, style.maxWidth - lineTwo, 200 - size.y},
        {{1, 0}, style.maxWidth - lineOne, style.maxWidth - lineTwo, 0},
    };
    for (const auto& c : cases) {
        style.align = c.align;
        DrawList2D list;
        TextDraw::Draw(&list, *font, text, {10, 300}, style);
        ASSERT_EQ(list.batchCount(), 1);
        const auto& from = upperLeft.batch(0).mesh.vertices;
        const auto& to = list.batch(0).mesh.vertices;
        ASSERT_EQ(to.size(), from.size());
        for (size_t v = 0; v < to.size(); ++v) {
            const float dx = v < 8 ? c.dxOne : c.dxTwo;  // four corners a glyph
            EXPECT_NEAR(to[v].position.x - from[v].position.x, dx, 0.5f) << v;
            EXPECT_NEAR(from[v].position.y - to[v].position.y, c.dy, 0.5f) << v;
            EXPECT_EQ(to[v].position.x, std::round(to[v].position.x));
            EXPECT_EQ(to[v].color, from[v].color);
        }
        EXPECT_EQ(to[0].color, (Color{1, 0, 0, 1}));
    }
}

// The font read aside before the first frame is the one fontconfig names, and a later
// default font (after a reset) finds it again.
TEST(Font, PrefetchedDefaultIsTheSystemFont) {
    std::string file;
    int index = 0;
    ASSERT_TRUE(Font::FindSystemFont("zh-cn", file, index));
    for (int round = 0; round < 2; ++round) {
        Font::Clear();
        if (round == 0) Font::Prefetch();
        auto font = Font::Default();
        ASSERT_TRUE(font);
        EXPECT_EQ(font->file(), file);
        EXPECT_TRUE(font->Atlas(20)->Get(U'云'));
    }
    Font::Clear();
}

TEST(Font, NoFontFileIsAnError) {
    std::string error;
    EXPECT_FALSE(Font::Open("/nonexistent/font.ttf", 0, error));
    EXPECT_EQ(error, "cannot read font /nonexistent/font.ttf");
    EXPECT_FALSE(Font::Open("/etc/hostname", 0, error));
    EXPECT_EQ(error, "not a font: /etc/hostname");
}

}  // namespace

namespace {

using engine::Font;
using engine::ShapedGlyph;

std::shared_ptr<Font> OpenFont(const std::string& file, bool shaping) {
    std::string error;
    return Font::Open(file, 0, error, shaping);
}

float Width(const std::vector<ShapedGlyph>& glyphs) {
    float w = 0;
    for (const ShapedGlyph& g : glyphs)
        w += g.advance;
    return w;
}

bool OneCluster(const std::vector<ShapedGlyph>& glyphs) {
    for (const ShapedGlyph& g : glyphs)
        if (g.cluster != glyphs.front().cluster) return false;
    return true;
}

// DejaVu Sans has an "fi" ligature, a precomposed "é" and a mark it places over "q":
// shaping draws one glyph where placing code points one at a time draws two, and keeps a
// letter with its mark in one cluster, the mark moved onto the letter.
TEST(FontShaping, LigaturesAndMarksDifferFromOneAtATime) {
    if (!engine::GlyphSource::ShapingBuiltIn()) GTEST_SKIP() << "built without HarfBuzz";
    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    auto shaped = OpenFont(file, true), alone = OpenFont(file, false);
    ASSERT_TRUE(shaped && alone) << "fonts-dejavu-core is in tools/debian-packages.txt";
    engine::GlyphAtlas* atlas = shaped->Atlas(32);
    struct Case {
        std::string_view text;
        size_t glyphs;
    };
    // e and q with a combining acute (U+0301).
    for (const Case& c : {Case{"fi", 1}, Case{"e\xCC\x81", 1}, Case{"q\xCC\x81", 2}}) {
        SCOPED_TRACE(std::string(c.text));
        const auto one = atlas->Shape(c.text);
        const auto two = alone->Atlas(32)->Shape(c.text);
        ASSERT_EQ(one.size(), c.glyphs);
        EXPECT_EQ(two.size(), 2u);
        EXPECT_TRUE(OneCluster(one));
        EXPECT_FALSE(OneCluster(two));
        EXPECT_NEAR(Width(one), Width(two), 2);
        ASSERT_TRUE(atlas->GetGlyph(one[0].glyph));
        EXPECT_GT(atlas->GetGlyph(one[0].glyph)->width, 0);
        if (c.glyphs == 2) {
            EXPECT_NE(one[1].offsetX, 0);  // the mark moved onto its letter
        }
    }
    // The ligature is a glyph of its own, neither of its letters.
    const uint32_t ligature = atlas->Shape("fi")[0].glyph;
    EXPECT_NE(ligature, atlas->Shape("f")[0].glyph);
    EXPECT_NE(ligature, atlas->Shape("i")[0].glyph);

    // Drawn: one quad for the ligature, two one at a time.
    engine::DrawList2D list;
    engine::TextDraw::Style style;
    style.size = 32;
    engine::TextDraw::Draw(&list, *shaped, "fi", {0, 100}, style);
    EXPECT_EQ(list.quadCount(), 1);
    list.Clear();
    engine::TextDraw::Draw(&list, *alone, "fi", {0, 100}, style);
    EXPECT_EQ(list.quadCount(), 2);
}

// Chinese shapes to one glyph a character, as wide as placed alone, each with a picture,
// and wraps between characters.
TEST(FontShaping, ChineseRendersAndWrapsBetweenClusters) {
    auto font = SystemFont();
    ASSERT_TRUE(font);
    std::string file;
    int index = 0;
    ASSERT_TRUE(Font::FindSystemFont("zh-cn", file, index));
    std::string error;
    auto alone = Font::Open(file, index, error, false);
    ASSERT_TRUE(alone);
    const std::string text = "清理云雾";
    const auto shaped = font->Atlas(28)->Shape(text);
    const auto placed = alone->Atlas(28)->Shape(text);
    ASSERT_EQ(shaped.size(), 4u);
    EXPECT_EQ(placed.size(), 4u);
    EXPECT_NEAR(Width(shaped), Width(placed), 4);
    for (const ShapedGlyph& g : shaped) {
        const engine::Glyph* glyph = font->Atlas(28)->GetGlyph(g.glyph);
        ASSERT_TRUE(glyph);
        EXPECT_GT(glyph->width, 10);
        EXPECT_GT(glyph->height, 10);
    }

    engine::TextDraw::Style style;
    style.size = 28;
    style.maxWidth = Width(shaped) * 0.6f;  // two characters a line
    engine::DrawList2D list;
    const Vec2 size = engine::TextDraw::Draw(&list, *font, text, {0, 100}, style);
    EXPECT_EQ(list.quadCount(), 4);
    EXPECT_LE(size.x, style.maxWidth);
    EXPECT_GE(size.y, 2 * static_cast<float>(font->Atlas(28)->lineHeight()));
}

}  // namespace
