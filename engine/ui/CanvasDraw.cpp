/*
 * Turns the collected canvas items into quads and text on one draw list, walking them in the order
 * given so that later items cover earlier ones. Each graphic is told apart by its dynamic type,
 * and one that is neither text, raw image nor image draws nothing. Rectangles arrive in screen
 * pixels, while font sizes and sliced borders are in canvas units and are multiplied by the
 * canvas's scale here. Installing registers the pass as a renderer overlay.
 */
#include "engine/ui/CanvasDraw.h"

#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/UiAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void DrawCanvases(DrawList2D& list) {
    static std::vector<Canvas::DrawItem> items;  // reused from frame to frame
    items.clear();
    Canvas::CollectDrawItems(items);
    std::shared_ptr<Font> font;
    // Pixels per canvas unit for a graphic, found by searching up its parents; 1 when no canvas is
    // found.
    const auto canvasScale = [](const Graphic& g) {
        const Canvas* canvas = g.sceneObject().GetComponentInParent<Canvas>();
        return canvas ? canvas->scaleFactor() : 1.0f;
    };
    for (const Canvas::DrawItem& item : items) {
        const Graphic* g = item.graphic;
        if (const auto* text = dynamic_cast<const Text*>(g)) {
            if (!font) font = Font::Default();
            if (!font || text->text.empty()) continue;
            const float scale = canvasScale(*text);
            TextDraw::Style style;
            // The product is truncated, then held at 4 pixels or more: size 28 at scale 1.5 gives
            // 42, at scale 0.1 it gives 2 and so 4.
            style.size = std::max(4, static_cast<int>(static_cast<float>(text->fontSize) * scale));
            style.color = text->color;
            style.maxWidth = item.screen.width;
            style.rich = text->richText;
            style.align = text->AlignmentShares();
            style.boxHeight = item.screen.height;
            // A character count becomes a byte count, with the tags met on the way included,
            // because the whole string is still passed for layout.
            if (text->shownCharacters >= 0)
                style.shownBytes =
                    Text::Reveal(text->text, static_cast<size_t>(text->shownCharacters),
                                 text->richText)
                        .size();
            TextDraw::Draw(&list, *font, text->text, {item.screen.x, item.screen.yMax()}, style);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
            list.AddQuad(item.screen, raw->uvRect, raw->color, raw->texture);
        } else if (const auto* image = dynamic_cast<const Image*>(g)) {
            std::shared_ptr<const Texture> texture;
            if (image->sprite) texture = Textures::Load(image->sprite->path);
            const Rect border = image->SliceBorder();
            // One non-zero edge is enough to slice, but without a texture the image stays a plain
            // rectangle.
            const bool slice =
                texture && (border.x > 0 || border.y > 0 || border.width > 0 || border.height > 0);
            // From the shared pages where the image is packed (plain colour from the page
            // drawn last), so that neighbours of other images and labels share its call.
            if (const AtlasRegion* packed = UiAtlas::Image(texture)) {
                if (slice)
                    list.AddSlicedPixels(item.screen, packed->page, packed->pixels, border,
                                         image->color, canvasScale(*image));
                else
                    list.AddQuadPixels(item.screen, packed->pixels, image->color, packed->page);
            } else if (!texture) {
                // Passing the last texture lets plain colour stay on the page already in use.
                const auto page = UiAtlas::PlainPage(list.lastTexture());
                if (page)
                    list.AddQuadPixels(item.screen, TextureAtlas::White(), image->color, page);
                else
                    list.AddQuad(item.screen, {0, 0, 1, 1}, image->color, nullptr);
            } else if (slice) {
                list.AddSliced(item.screen, texture, border, image->color, canvasScale(*image));
            } else {
                list.AddQuad(item.screen, {0, 0, 1, 1}, image->color, texture);
            }
        }
    }
}

void InstallCanvasDrawing() {
    Renderer::AddOverlay(DrawCanvases);
}

}  // namespace engine
