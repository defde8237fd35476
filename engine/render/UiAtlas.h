#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/TextureAtlas.h"

namespace engine {

struct Texture;

/// The shared pages the UI draws from: the images of canvases, packed on first use, and the
/// glyphs of every font and size, so that a panel of images and labels is one draw call per
/// page instead of one per texture. Pages are at most 2048 pixels a side, within the
/// package's media limits and the GPU's. Forgotten (pages freed) by a process reset.
class UiAtlas {
public:
    /// Where `texture` sits in the pages, packed now if it is not yet; null when it stays a
    /// texture of its own: render textures, textures without pixels or unfiltered ones,
    /// ones too large for a page, and ones whose pixels change (edited before or after
    /// packing: from then on they are drawn from their own texture, as they are now).
    static const AtlasRegion* Image(const std::shared_ptr<const Texture>& texture);
    /// Packs a glyph's picture (white, coverage in alpha, rows top to bottom) with a clear
    /// pixel round it; false when the pages are full.
    static bool Glyph(int width, int height, const uint8_t* rgbaTopDown, AtlasRegion& out);
    /// The page to draw plain colour from after something drawn from `last`: `last`
    /// itself when it is a page, else the first page; null before anything is packed.
    static std::shared_ptr<const Texture> PlainPage(const Texture* last);
    /// Changes when the pages are dropped: glyphs kept from before must be packed again.
    static uint64_t Generation();

    struct Stats {
        int pages = 0;
        size_t bytes = 0;  // the pages' pixels
        int images = 0;
        int glyphs = 0;
        double packMs = 0;  // spent copying pictures in
    };
    static Stats stats();
    static void Clear();
};

}  // namespace engine
