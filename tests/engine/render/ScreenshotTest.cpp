#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/GameSession.h"
#include "engine/app/FrameLoop.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiAtlas.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPackage = fs::path(GREENHEX_SOURCE_DIR) / "tests/fixtures/render_package";

using testing_support::DifferingShare;
using testing_support::Image;
using testing_support::ReadPng;

// The fixture scene (lit hex cells, a cutout roof, the building preview, a blended mask,
// a mesh file) under the slanted map camera, with a panel and a Chinese guide line on top.
TEST(Screenshot, SceneAndTextMatchTheReference) {
    app::RunOptions options;
    options.package = kPackage.string();
    options.render = true;
    options.screen = engine::Int2{320, 180};
    app::GameSession session;
    std::ostringstream err;
    if (!session.Begin(options, err)) GTEST_SKIP() << "no offscreen GL here: " << err.str();
    auto font = engine::Font::Default();
    ASSERT_TRUE(font) << "fonts-wqy-microhei is in tools/debian-packages.txt";

    auto panel = engine::Texture::Solid(8, 8, 0x20304AE0u);
    for (int x = 0; x < 8; ++x)  // a light rim that the slicing must keep thin
        for (int y : {0, 7})
            for (int k = 0; k < 4; ++k)
                panel->pixels[size_t((y * 8 + x) * 4 + k)] = 0xF0;
    const int overlay = engine::Renderer::AddOverlay([&](engine::DrawList2D& list) {
        list.AddSliced({10, 8, 300, 44}, panel, {2, 2, 2, 2}, engine::Color::White());
        engine::TextDraw::Style style;
        style.size = 16;
        engine::TextDraw::Draw(&list, *font, "向导：<color=#ffcc33>清理云雾</color>，Go!", {20, 44},
                               style);
    });
    engine::FrameLoop::RunFrame(1.0f / 60);

    testing_support::TempDir dir;
    std::string error;
    ASSERT_TRUE(engine::Renderer::Screenshot((dir / "shot.png").string(), {320, 180}, error))
        << error;
    const engine::RenderStats stats = engine::Renderer::lastFrame();
    engine::Renderer::RemoveOverlay(overlay);
    // The lit cells, tower, tinted one and flag share one merged call; roof, preview, mask,
    // panel, glyphs.
    EXPECT_EQ(stats.drawCalls, 6);
    EXPECT_EQ(stats.textures, 3);  // checker, panel, glyph atlas

    const fs::path reference = kPackage / "reference.png";
    if (std::getenv("GREENHEX_UPDATE_REFERENCES"))
        fs::copy_file(dir / "shot.png", reference, fs::copy_options::overwrite_existing);
    Image got, want;
    ASSERT_TRUE(ReadPng(dir / "shot.png", got));
    ASSERT_TRUE(ReadPng(reference, want)) << reference;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_LT(DifferingShare(got, want, 24), 0.005) << "see " << (dir / "shot.png");
}

// An atlas page already on the GPU takes a picture packed later (only its rows go up): both
// pictures show with their own colours, drawn from one page in one call.
TEST(Screenshot, APagePackedAfterItsFirstFrameShowsTheNewPicture) {
    app::RunOptions options;
    options.package = kPackage.string();
    options.render = true;
    options.screen = engine::Int2{64, 32};
    app::GameSession session;
    std::ostringstream err;
    if (!session.Begin(options, err)) GTEST_SKIP() << "no offscreen GL here: " << err.str();
    const auto blue = engine::Texture::Solid(12, 12, 0x2040C0FFu);
    const auto red = engine::Texture::Solid(12, 12, 0xD02010FFu);
    bool both = false;
    const int overlay = engine::Renderer::AddOverlay([&](engine::DrawList2D& list) {
        const engine::AtlasRegion* a = engine::UiAtlas::Image(blue);
        list.AddQuadPixels({4, 4, 24, 24}, a->pixels, engine::Color::White(), a->page);
        if (!both) return;
        const engine::AtlasRegion* b = engine::UiAtlas::Image(red);
        list.AddQuadPixels({36, 4, 24, 24}, b->pixels, engine::Color::White(), b->page);
    });
    const auto pixel = [](const std::vector<uint8_t>& rgba, int x, int yFromTop) {
        const size_t i = (static_cast<size_t>(yFromTop) * 64 + static_cast<size_t>(x)) * 4;
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    std::vector<uint8_t> rgba;
    engine::Renderer::RenderFrame({64, 32});
    ASSERT_TRUE(engine::Renderer::backend()->ReadScreen({64, 32}, rgba));
    EXPECT_EQ(pixel(rgba, 16, 16), (std::array<int, 3>{0x20, 0x40, 0xC0}));
    const int calls = engine::Renderer::lastFrame().drawCalls;
    both = true;
    engine::Renderer::RenderFrame({64, 32});
    ASSERT_TRUE(engine::Renderer::backend()->ReadScreen({64, 32}, rgba));
    EXPECT_EQ(engine::Renderer::lastFrame().drawCalls, calls);
    EXPECT_EQ(pixel(rgba, 16, 16), (std::array<int, 3>{0x20, 0x40, 0xC0}));
    EXPECT_EQ(pixel(rgba, 48, 16), (std::array<int, 3>{0xD0, 0x20, 0x10}));
    engine::Renderer::RemoveOverlay(overlay);
}

}  // namespace
