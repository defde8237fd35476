#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Texture;

/// Where a packed picture sits: its page and its pixels there (rows from the bottom).
struct AtlasRegion {
    std::shared_ptr<const Texture> page;
    int pageIndex = -1;
    Rect pixels;
};

/// Small pictures packed side by side into shared pages, so that what draws them can share
/// one texture and one draw call. Pages are `pageWidth` wide and grow taller (in steps, up to
/// `maxPageHeight`) as they fill; rows are added above, so nothing placed ever moves. Every
/// page starts with a small opaque white block (`White`), so plain colour can be drawn from
/// the page too. Packing is bottom-left on a skyline.
class TextureAtlas {
public:
    /// How a picture's surroundings are filled. `Edges`: its outermost pixels repeated
    /// `margin` times around it, so linear filtering at its edges samples what a lone,
    /// clamped texture would. `Clear`: `margin` transparent pixels (glyphs).
    enum class Margin { Edges, Clear };

    TextureAtlas(int pageWidth, int maxPageHeight, int maxPages);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    /// Copies a `width` x `height` RGBA picture in (rows bottom to top, or top to bottom with
    /// `topDown`). False when it does not fit an empty page or every page is taken.
    bool Add(int width, int height, const uint8_t* rgba, bool topDown, int margin, Margin fill,
             AtlasRegion& out);
    /// True when a picture of this size could go into an empty page.
    bool Fits(int width, int height, int margin) const;
    /// A point inside the white block of page `index`, in its pixels.
    static Rect White() { return {2, 2, 0, 0}; }

    const std::vector<std::shared_ptr<Texture>>& pages() const { return m_pageTextures; }
    /// Bytes of the pages' pixels.
    size_t bytes() const;
    int pageWidth() const { return m_width; }
    int maxPageHeight() const { return m_maxHeight; }

private:
    struct Page;
    bool Place(Page& page, int w, int h, int& x, int& y);
    void Grow(Page& page, int height);
    static void Changed(Texture& page, int fromRow, int toRow);

    int m_width;
    int m_maxHeight;
    int m_maxPages;
    std::vector<std::unique_ptr<Page>> m_pages;
    std::vector<std::shared_ptr<Texture>> m_pageTextures;
};

}  // namespace engine
