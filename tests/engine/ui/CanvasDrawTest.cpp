#include "engine/ui/CanvasDraw.h"

#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// A panel with a plain backdrop, a raw image and a Chinese rich-text label: drawn in tree
// order, the label wrapped inside its element.
TEST(CanvasDraw, PanelsImagesAndLabelsInCanvasOrder) {
    SceneManager::NewScene("Untitled");
    Input::SetScreenSize({1000, 500});
    auto* root = SceneObject::Create("UIRoot");
    root->AddComponent<Canvas>()->referenceResolution = {1000, 500};
    const auto element = [&](const char* name, Vec2 size) {
        auto* o = SceneObject::Create(name, root);
        o->AddComponent<RectTransform>()->sizeDelta = size;
        return o;
    };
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

}  // namespace
