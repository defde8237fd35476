#include "engine/ui/CanvasDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/assets/PackageSettings.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/UiAtlas.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempPackage.h"

namespace {

using namespace engine;

// A new scene whose canvas root is 1000 × 500, the screen's size.
SceneObject* NewUiRoot() {
    SceneManager::NewScene("Untitled");
    Input::SetScreenSize({1000, 500});
    auto* root = SceneObject::Create("UIRoot");
    root->AddComponent<Canvas>()->referenceResolution = {1000, 500};
    return root;
}

SceneObject* Element(SceneObject* root, const char* name, Vec2 size) {
    auto* o = SceneObject::Create(name, root);
    o->AddComponent<RectTransform>()->sizeDelta = size;
    return o;
}

// A panel with a plain backdrop, a raw image and a Chinese rich-text label: drawn in tree
// order, the label wrapped inside its element.
TEST(CanvasDraw, PanelsImagesAndLabelsInCanvasOrder) {
    auto* root = NewUiRoot();
    const auto element = [&](const char* name, Vec2 size) { return Element(root, name, size); };
    element("Panel", {600, 200})->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    auto* raw = element("Video", {320, 180})->AddComponent<RawImage>();
    raw->texture = Texture::Solid(4, 4);
    auto* label = element("Label", {120, 100})->AddComponent<Text>();
    label->text = "<color=#ffcc00>向导</color>：清理云雾吧";
    label->richText = true;
    label->fontSize = 24;

    DrawList2D list;
    DrawCanvases(list);
    ASSERT_GE(list.batchCount(), 3);  // backdrop, raw image, glyphs
    EXPECT_EQ(list.batch(0).texture, nullptr);
    EXPECT_EQ(list.batch(1).texture, raw->texture);
    const auto& backdrop = list.batch(0).mesh.vertices;
    EXPECT_FLOAT_EQ(backdrop[0].position.x, 200);  // centred: (1000 - 600) / 2
    EXPECT_FLOAT_EQ(backdrop[0].position.y, 150);
    const auto& glyphs = list.batch(2).mesh.vertices;
    EXPECT_EQ(glyphs[0].color, (Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(list.quadCount(), 2 + 8);  // eight characters, tags not drawn
    float lowest = 1e9f, widest = 0;
    for (const Vertex& v : glyphs) {
        lowest = std::min(lowest, v.position.y);
        widest = std::max(widest, v.position.x);
    }
    EXPECT_LE(widest, 440 + 120 + 1);  // wrapped inside the label's 120 pixels
    EXPECT_LT(lowest, 300 - 2 * 24);   // at least two lines below its top
    FrameLoop::Reset();
}

// A centred rich label revealed a few characters at a time, as the guide's typewriter
// does: the shown glyphs stand exactly where the whole text puts them, on both lines.
TEST(CanvasDraw, RevealedCharactersStandWhereTheWholeTextHasThem) {
    SceneManager::NewScene("Untitled");
    Input::SetScreenSize({1000, 500});
    auto* root = SceneObject::Create("UIRoot");
    root->AddComponent<Canvas>()->referenceResolution = {1000, 500};
    auto* o = SceneObject::Create("Label", root);
    o->AddComponent<RectTransform>()->sizeDelta = {150, 100};
    auto* label = o->AddComponent<Text>();
    label->text = "<color=#ffcc00>向导</color>：清理云雾吧";
    label->richText = true;
    label->fontSize = 24;
    label->alignment = TextAnchor::MiddleCenter;
    const auto glyphCorners = [] {
        DrawList2D list;
        DrawCanvases(list);
        std::vector<Vec3> corners;
        for (int b = 0; b < list.batchCount(); ++b)
            for (const Vertex& v : list.batch(b).mesh.vertices)
                corners.push_back(v.position);
        return corners;
    };
    const std::vector<Vec3> whole = glyphCorners();
    ASSERT_EQ(whole.size(), 8u * 4);
    ASSERT_NE(whole.front().y, whole.back().y) << "the label wraps onto a second line";
    for (int shown : {0, 1, 3, 7, 8}) {
        SCOPED_TRACE(shown);
        label->shownCharacters = shown;
        const std::vector<Vec3> part = glyphCorners();
        ASSERT_EQ(part.size(), static_cast<size_t>(shown) * 4);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()));
        EXPECT_EQ(label->ShownPlainText(),
                  Text::StripTags(Text::Reveal(label->text, static_cast<size_t>(shown), true)));
    }
    FrameLoop::Reset();
}

// A 40 x 20 sprite with 8-pixel sides and 4-pixel top and bottom (from the settings) on a
// canvas drawn at twice its units: the edges keep their size in canvas units, only the
// middle stretches, and edges wider than the element shrink evenly. The sprite is drawn
// from the UI's pages: its texture coordinates are those of its part of the page.
TEST(CanvasDraw, SlicedImagesKeepTheirEdges) {
    testing_support::TempPackage pkg;
    pkg.Write("settings.json", R"({"spriteBorders": {"UI/Box": [8, 4, 8, 4]}})");
    std::filesystem::create_directories(pkg.Root() / "UI");
    ASSERT_TRUE(Textures::WritePng((pkg.Root() / "UI/Box.png").string(), 40, 20,
                                   std::vector<uint8_t>(40 * 20 * 4, 255)));
    pkg.MakeCurrent();
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    SceneManager::NewScene("Untitled");
    Input::SetScreenSize({1000, 500});
    auto* root = SceneObject::Create("UIRoot");
    root->AddComponent<Canvas>()->referenceResolution = {500, 250};

    struct Case {
        const char* what;
        Vec2 size;  // canvas units, centred
        std::vector<float> border;
        std::set<float> xs, ys, us;
    };
    const Case cases[] = {
        {"the sprite's edges",
         {300, 100},
         {},
         {200, 216, 784, 800},
         {150, 158, 342, 350},
         {0, 0.2f, 0.8f, 1}},
        {"the image's own edges",
         {300, 100},
         {2, 1, 2, 1},
         {200, 204, 796, 800},
         {150, 152, 348, 350},
         {0, 0.05f, 0.95f, 1}},
        {"edges wider than the element",
         {10, 100},
         {},
         {490, 500, 510},
         {150, 158, 342, 350},
         {0, 0.2f, 0.8f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* o = SceneObject::Create("Box", root);
        o->AddComponent<RectTransform>()->sizeDelta = c.size;
        auto* image = o->AddComponent<Image>();
        image->sprite = Sprites::Load("UI/Box");
        ASSERT_TRUE(image->sprite);
        image->sliced = true;
        image->border = c.border;

        DrawList2D list;
        DrawCanvases(list);
        list.Finish();
        ASSERT_EQ(list.batchCount(), 1);
        const AtlasRegion* packed = UiAtlas::Image(Textures::Load("UI/Box"));
        ASSERT_TRUE(packed);
        ASSERT_EQ(list.batch(0).texture, packed->page);
        std::set<float> xs, ys, us;
        for (const Vertex& v : list.batch(0).mesh.vertices) {
            xs.insert(v.position.x);
            ys.insert(v.position.y);
            // Back to the sprite's own coordinates, whole hundredths.
            const float u = (v.uv.x * static_cast<float>(packed->page->width) - packed->pixels.x) /
                            packed->pixels.width;
            us.insert(std::round(u * 100) / 100);
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.ys);
        EXPECT_EQ(us, c.us);
        o->SetActive(false);
    }
    FrameLoop::Reset();
    PackageSettings::Reset();
}

// A panel as the game draws one: a backdrop, an icon, a label, a plain bar and a second
// label over it, and a render texture on top. Everything but the render texture comes from
// one atlas page and is one draw call, in tree order; the render texture is drawn from its
// own texture.
TEST(CanvasDraw, ImagesLabelsAndPlainColourShareOneCall) {
    testing_support::TempPackage pkg;
    std::filesystem::create_directories(pkg.Root() / "UI");
    for (const char* name : {"UI/Back.png", "UI/Icon.png"})
        ASSERT_TRUE(Textures::WritePng((pkg.Root() / name).string(), 20, 20,
                                       std::vector<uint8_t>(20 * 20 * 4, 200)));
    pkg.MakeCurrent();
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    auto* root = NewUiRoot();
    const auto element = [&](const char* name, Vec2 size) { return Element(root, name, size); };
    element("Back", {600, 300})->AddComponent<Image>()->sprite = Sprites::Load("UI/Back");
    element("Icon", {64, 64})->AddComponent<Image>()->sprite = Sprites::Load("UI/Icon");
    element("Name", {300, 40})->AddComponent<Text>()->text = "农田";
    element("Bar", {200, 20})->AddComponent<Image>()->color = {0, 0.5f, 0, 1};
    element("Price", {300, 40})->AddComponent<Text>()->text = "50";
    auto* video = element("Video", {100, 100})->AddComponent<RawImage>();
    video->texture = RenderTextures::GetTemporary(64, 64);

    DrawList2D list;
    for (int frame = 0; frame < 2; ++frame) {  // the second as every later one
        list.Clear();
        DrawCanvases(list);
    }
    list.Finish();
    ASSERT_EQ(list.batchCount(), 2);
    EXPECT_EQ(list.batch(1).texture, video->texture);
    const DrawList2D::Batch& ui = list.batch(0);
    const AtlasRegion* back = UiAtlas::Image(Textures::Load("UI/Back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(ui.texture, back->page);
    const auto& v = ui.mesh.vertices;
    ASSERT_EQ(v.size(), 4u * (1 + 1 + 2 + 1 + 2));
    // Tree order inside the call: the bar (quad 4) after the name, before the price, and
    // drawn from the page's white block.
    EXPECT_FLOAT_EQ(v[4 * 4].position.x, 400);
    EXPECT_EQ(v[4 * 4].color, (Color{0, 0.5f, 0, 1}));
    const float w = static_cast<float>(back->page->width);
    const float h = static_cast<float>(back->page->height);
    EXPECT_FLOAT_EQ(v[4 * 4].uv.x * w, TextureAtlas::White().x);
    EXPECT_FLOAT_EQ(v[4 * 4].uv.y * h, TextureAtlas::White().y);
    // The backdrop samples its own part of the page.
    EXPECT_FLOAT_EQ(v[0].uv.x * w, back->pixels.x);
    EXPECT_FLOAT_EQ(v[2].uv.y * h, back->pixels.yMax());
    FrameLoop::Reset();
    PackageSettings::Reset();
}

}  // namespace
