#include "engine/render/UiAtlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "support/TempPackage.h"

namespace {

using namespace engine;

// The textures that are not packed, each drawn from its own texture as before.
TEST(UiAtlas, TexturesThatMustStayOnTheirOwnAreNotPacked) {
    EngineContext::Reset();
    const auto changed = Texture::Solid(8, 8);
    ++changed->revision;  // edited at run time before the UI first drew it
    const auto target = std::make_shared<Texture>();
    target->width = target->height = 64;
    target->renderTarget = true;  // a render texture or a video's picture: no pixels here
    const auto pixelArt = Texture::Solid(8, 8);
    pixelArt->filter = false;
    struct Case {
        const char* what;
        std::shared_ptr<const Texture> texture;
    };
    const Case cases[] = {
        {"pixels changed", changed},
        {"render texture", target},
        {"not filtered", pixelArt},
        {"wider than half a page", Texture::Solid(1025, 8)},
        {"taller than half a page", Texture::Solid(8, 1025)},
        {"none", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UiAtlas::Image(c.texture), nullptr);
        EXPECT_EQ(UiAtlas::Image(c.texture), nullptr);  // and stays out
    }
    EXPECT_EQ(UiAtlas::stats().images, 0);
    EXPECT_EQ(UiAtlas::Image(Texture::Solid(1024, 8)) != nullptr, true) << "half a page fits";
    EngineContext::Reset();
}

// Packed, then edited: from the next lookup on it is drawn from its own texture, so the
// edit shows; its old copy in the page is not drawn again.
TEST(UiAtlas, ATextureWhosePixelsChangeLeavesThePages) {
    EngineContext::Reset();
    const auto texture = Texture::Solid(16, 16, 0x336699FFu);
    const AtlasRegion* packed = UiAtlas::Image(texture);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(UiAtlas::Image(texture), packed);
    texture->pixels[0] = 0;
    ++texture->revision;
    EXPECT_EQ(UiAtlas::Image(texture), nullptr);
    texture->revision = 0;  // even back at its old revision: it is one that changes
    EXPECT_EQ(UiAtlas::Image(texture), nullptr);
    EngineContext::Reset();
}

// A quad drawn from an image's part of the page samples exactly that part once the list is
// finished, also when the page grew taller after the quad went in.
TEST(UiAtlas, AQuadSamplesItsImagesPartOfThePage) {
    EngineContext::Reset();
    const auto texture = Texture::Solid(40, 30, 0x336699FFu);
    const AtlasRegion* packed = UiAtlas::Image(texture);
    ASSERT_NE(packed, nullptr);
    const Rect part = packed->pixels;
    EXPECT_EQ(part.width, 40);
    EXPECT_EQ(part.height, 30);
    DrawList2D list;
    list.AddQuadPixels({10, 10, 80, 60}, part, Color::White(), packed->page);
    for (int i = 0; i < 40; ++i)  // enough to grow the page
        UiAtlas::Image(Texture::Solid(500, 100));
    list.Finish();
    const Texture& page = *packed->page;
    ASSERT_GT(page.height, 256);
    ASSERT_EQ(list.batchCount(), 1);
    const auto& v = list.batch(0).mesh.vertices;
    ASSERT_EQ(v.size(), 4u);
    const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
    EXPECT_FLOAT_EQ(v[0].uv.x * w, part.x);
    EXPECT_FLOAT_EQ(v[0].uv.y * h, part.y);
    EXPECT_FLOAT_EQ(v[2].uv.x * w, part.xMax());
    EXPECT_FLOAT_EQ(v[2].uv.y * h, part.yMax());
    const uint8_t* p = page.pixels.data() + (size_t(part.y) * page.width + size_t(part.x)) * 4;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[2], 0x99);
    EngineContext::Reset();
}

// Pages follow the package's media limits, and a reset gives their memory back.
TEST(UiAtlas, PagesKeepToTheMediaLimitsAndAreFreedOnReset) {
    EngineContext::Reset();
    testing_support::TempPackage pkg;
    pkg.Write("settings.json", R"({"mediaLimits": {"textureSide": 512, "texturePixels": 131072}})");
    pkg.MakeCurrent();
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    std::weak_ptr<const Texture> page;
    {
        const AtlasRegion* packed = UiAtlas::Image(Texture::Solid(200, 100));
        ASSERT_NE(packed, nullptr);
        page = packed->page;
        EXPECT_EQ(packed->page->width, 512);
        EXPECT_EQ(UiAtlas::Image(Texture::Solid(8, 200)), nullptr) << "past half of 256 rows";
        EXPECT_EQ(UiAtlas::stats().pages, 1);
        EXPECT_EQ(UiAtlas::stats().bytes, page.lock()->pixels.size());
    }
    const uint64_t generation = UiAtlas::Generation();
    EngineContext::Reset();
    EXPECT_TRUE(page.expired());
    EXPECT_EQ(UiAtlas::stats().pages, 0);
    EXPECT_NE(UiAtlas::Generation(), generation);

    // A package that allows very few pixels a texture gets narrow pages within them.
    pkg.Write("settings.json", R"({"mediaLimits": {"texturePixels": 400}})");
    pkg.MakeCurrent();
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    UiAtlas::Clear();  // made by Generation() above, under the old limits
    const AtlasRegion* small = UiAtlas::Image(Texture::Solid(4, 4));
    ASSERT_NE(small, nullptr);
    EXPECT_LE(small->page->width * small->page->height, 400);
    PackageSettings::Reset();
    EngineContext::Reset();
}

}  // namespace
