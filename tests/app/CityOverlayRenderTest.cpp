// The overlay drawn by the GL renderer: a placement's highlight moves with only the edited
// quads sent again.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSession.h"
#include "engine/app/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SceneEventListener2.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempPackage.h"

namespace {

// A 4 x 1 grid seen from straight above, 100 pixels a cell; a building stands on cell 2.
TEST(CityOverlayRender, TheHighlightFollowsThePlacement) {
    testing_support::TempPackage pkg;
    pkg.Write("settings.json", R"({"startScene": "Scenes/City",
        "layers": {"21": "StoryGameObject"}})");
    pkg.Write("Cell_item/normal.json", R"({"shader": "Unlit/Texture"})");
    // The numbers fix the picture's scale: an orthographic size of 0.5 shows one unit of height
    // over 100 pixels, and the 4:1 screen then shows four units of width. Centred on (2, 0.5), the
    // view covers exactly the grid.
    pkg.Write("Scenes/City.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [2, 10, 0.5],
         "rotation": [90, 0, 0], "components": [{"kind": "Camera", "fields": {
          "orthographic": true, "orthographicSize": 0.5, "backgroundColor": [0, 0, 0, 1]}}]},
        {"name": "BuildingRoot", "children": [{"name": "Taken", "components": [
          {"kind": "SceneEventListener2", "fields": {"CenterPos": [2.5, 0.5]}}]}]},
        {"name": "Ground", "components": [{"kind": "SLG_Ground", "fields": {
          "GroundWidth": 4, "GroundHeight": 1, "BuildingRoot": {"ref": "BuildingRoot"},
          "StartPosition": [2, 10, 0.5], "StartRotation": [90, 0, 0]}}]}]})");
    app::RunOptions options;
    options.package = pkg.Root().string();
    options.render = true;
    options.screen = engine::Int2{400, 100};
    app::GameSession session;
    std::ostringstream err;
    // A session that can't start skips the test and gives its error text as the reason.
    if (!session.Begin(options, err)) GTEST_SKIP() << "no offscreen GL here: " << err.str();

    // The atlas: one colour a quarter (pixel rows from the bottom, v = 0, up).
    auto atlas = engine::Texture::Solid(2, 2);
    // Without filtering, neighbouring quarters don't blend, so the exact colour comparisons below
    // can hold.
    atlas->filter = false;
    // Colours are packed with red in the highest byte and alpha in the lowest.
    const uint32_t free = 0xC8C8C8FFu, taken = 0x0000FFFFu, green = 0x00FF00FFu, red = 0xFF0000FFu;
    const uint32_t pixels[4] = {taken, green, free, red};
    // Unpacks each colour into four bytes, highest first. Green, at i = 1, fills bytes 4 to 7 with
    // 00, FF, 00, FF.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            atlas->pixels[size_t(i * 4 + k)] = uint8_t(pixels[i] >> (24 - 8 * k));
    game::SLG_GameMgr& mgr = game::SLG_GameMgr::GetInstance();
    ASSERT_TRUE(mgr.m_meshRender);
    mgr.m_meshRender->material()->mainTexture = atlas;

    // The new building starts on the free cell 0 with the build operation set. The inner block
    // closes the build scope before the first frame runs.
    game::SceneEventListener2* placing = nullptr;
    {
        engine::ObjectLifecycle::BuildScope build;
        placing = engine::SceneObject::Create("New", engine::SceneManager::Find("BuildingRoot"))
                      ->AddComponent<game::SceneEventListener2>();
        placing->CenterPos = {0.5f, 0.5f};
        placing->curOperation = game::OperationType::建造;
    }
    engine::FrameLoop::RunFrame(1.0f / 60);
    mgr.StartShowGrid();
    mgr.SetBuildInfo(*placing);
    testing_support::TempDir dir;
    // Draws a frame so that pending changes reach the screen, saves it, and returns the colour in
    // the middle of each cell, left to right.
    const auto cells = [&](const char* name) {
        engine::FrameLoop::RunFrame(1.0f / 60);
        std::string error;
        const auto file = dir / name;
        EXPECT_TRUE(engine::Renderer::Screenshot(file.string(), {400, 100}, error)) << error;
        testing_support::Image shot;
        EXPECT_TRUE(testing_support::ReadPng(file, shot));
        std::vector<uint32_t> out;
        // An unreadable picture yields an empty list, so the comparison fails instead of reading
        // outside the pixel data.
        for (int i = 0; i < 4 && !shot.rgba.empty(); ++i) {
            // Row 50, column 50 + 100 * i, four bytes a pixel: cell 2 is pixel 20250, byte 81000.
            const size_t at = size_t((50 * 400 + 50 + 100 * i) * 4);
            // Alpha is forced to FF to match the atlas constants whatever the picture stores
            // there.
            out.push_back(uint32_t(shot.rgba[at]) << 24 | uint32_t(shot.rgba[at + 1]) << 16 |
                          uint32_t(shot.rgba[at + 2]) << 8 | 0xFFu);
        }
        return out;
    };
    EXPECT_EQ(cells("first.png"), (std::vector<uint32_t>{green, free, taken, free}));
    // Taken before the move and compared before another frame is drawn, so only the move itself
    // can change it.
    const uint64_t revision = mgr.m_mesh->revision;
    placing->SetCenterPos({2.5f, 0.5f});
    mgr.SetBuildInfo(*placing);
    EXPECT_EQ(mgr.m_mesh->revision, revision);  // sent as edited ranges
    // Cell 0 must fall back to free, and cell 2 turns red because the placement now overlaps the
    // standing building.
    EXPECT_EQ(cells("moved.png"), (std::vector<uint32_t>{free, free, red, free}));
}

}  // namespace
