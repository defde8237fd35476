#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace {

using namespace engine;

uint32_t PixelAt(const Texture& t, int x, int y) {
    const uint8_t* p = t.pixels.data() + (static_cast<size_t>(y) * t.width + x) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A 3 x 2 picture whose pixels all differ: (column, row, 0x80, 0xFF), rows bottom to top.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), 0x80, 0xFF});
    return rgba;
}

// Around a picture: its edge pixels repeated (what a clamped texture samples past its
// edge), or clear ones for glyphs; outside that, nothing of it.
TEST(TextureAtlas, PicturesAreCopiedWithTheirMargins) {
    const std::vector<uint8_t> picture = Picture();
    struct Case {
        const char* what;
        bool topDown;
        TextureAtlas::Margin fill;
    };
    for (const Case& c : {Case{"edges", false, TextureAtlas::Margin::Edges},
                          Case{"clear, top down", true, TextureAtlas::Margin::Clear}}) {
        SCOPED_TRACE(c.what);
        TextureAtlas atlas(64, 64, 1);
        AtlasRegion r;
        ASSERT_TRUE(atlas.Add(3, 2, picture.data(), c.topDown, 2, c.fill, r));
        ASSERT_EQ(r.pageIndex, 0);
        ASSERT_EQ(r.page, atlas.pages()[0]);
        EXPECT_EQ(r.pixels.width, 3);
        EXPECT_EQ(r.pixels.height, 2);
        const Texture& page = *r.page;
        const int x0 = static_cast<int>(r.pixels.x), y0 = static_cast<int>(r.pixels.y);
        for (int y = -3; y < 5; ++y)
            for (int x = -3; x < 6; ++x) {
                if (y0 + y < 0 || x0 + x < 0) continue;
                const uint32_t got = PixelAt(page, x0 + x, y0 + y);
                const bool inside = x >= 0 && x < 3 && y >= 0 && y < 2;
                const bool margin = !inside && x >= -2 && x < 5 && y >= -2 && y < 4;
                const int sx = std::clamp(x, 0, 2);
                const int sy = std::clamp(c.topDown ? 1 - y : y, 0, 1);
                const uint32_t own = uint32_t(sx) << 24 | uint32_t(sy) << 16 | 0x80FFu;
                if (inside || (margin && c.fill == TextureAtlas::Margin::Edges))
                    EXPECT_EQ(got, own) << x << ", " << y;
                else
                    EXPECT_EQ(got & 0xFF, 0u) << "clear at " << x << ", " << y;
            }
        // The page's white block, for plain colour.
        const Rect white = TextureAtlas::White();
        for (int dy : {-1, 0})
            for (int dx : {-1, 0})
                EXPECT_EQ(PixelAt(page, int(white.x) + dx, int(white.y) + dy), 0xFFFFFFFFu);
    }
}

// Many pictures of mixed sizes: none overlaps another's margin or the white block, each
// stays inside its page, pages grow only as needed and a new page opens when one is full.
TEST(TextureAtlas, PackedPicturesNeverOverlap) {
    constexpr int kMargin = 2;
    TextureAtlas atlas(256, 512, 3);
    struct Placed {
        int page;
        Rect box;  // with its margin
    };
    std::vector<Placed> placed{{0, {0, 0, 5, 5}}, {1, {0, 0, 5, 5}}, {2, {0, 0, 5, 5}}};
    uint32_t seed = 7;
    const std::vector<uint8_t> pixels(120 * 90 * 4, 0xFF);
    bool full = false;
    for (int i = 0; i < 400 && !full; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int w = 1 + int(seed >> 8) % 120, h = 1 + int(seed >> 20) % 90;
        AtlasRegion r;
        if (!atlas.Add(w, h, pixels.data(), false, kMargin, TextureAtlas::Margin::Edges, r)) {
            full = true;
            break;
        }
        const Rect box{r.pixels.x - kMargin, r.pixels.y - kMargin, r.pixels.width + 2 * kMargin,
                       r.pixels.height + 2 * kMargin};
        ASSERT_GE(box.x, 0);
        ASSERT_GE(box.y, 0);
        ASSERT_LE(box.xMax(), r.page->width);
        ASSERT_LE(box.yMax(), r.page->height);
        for (const Placed& p : placed)
            ASSERT_FALSE(p.page == r.pageIndex && box.x < p.box.xMax() && p.box.x < box.xMax() &&
                         box.y < p.box.yMax() && p.box.y < box.yMax())
                << "picture " << i;
        placed.push_back({r.pageIndex, box});
    }
    EXPECT_TRUE(full) << "three pages of 256 x 512 hold some 100 of these";
    ASSERT_EQ(atlas.pages().size(), 3u);
    for (const auto& page : atlas.pages())
        EXPECT_LE(page->height, 512);
    EXPECT_EQ(atlas.bytes(),
              256u * 4 *
                  static_cast<size_t>(atlas.pages()[0]->height + atlas.pages()[1]->height +
                                      atlas.pages()[2]->height));
}

TEST(TextureAtlas, PicturesTooLargeForAPageAreRefused) {
    TextureAtlas atlas(64, 32, 1);
    const std::vector<uint8_t> pixels(64 * 64 * 4, 0xFF);
    AtlasRegion r;
    EXPECT_TRUE(atlas.Fits(60, 20, 2));
    EXPECT_FALSE(atlas.Fits(61, 20, 2));  // with its margins, wider than the page
    EXPECT_FALSE(atlas.Fits(10, 32, 0));  // as tall as the page leaves no room for white
    EXPECT_FALSE(atlas.Add(64, 4, pixels.data(), false, 1, TextureAtlas::Margin::Edges, r));
    EXPECT_TRUE(atlas.pages().empty()) << "nothing opened for a picture that cannot go in";
    ASSERT_TRUE(atlas.Add(60, 20, pixels.data(), false, 2, TextureAtlas::Margin::Edges, r));
    EXPECT_FALSE(atlas.Add(60, 20, pixels.data(), false, 2, TextureAtlas::Margin::Edges, r))
        << "the one page is full";
}

}  // namespace
