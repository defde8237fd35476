#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kGrowStep = 128;  // rows a page grows by: its memory follows what it holds
constexpr int kWhiteSide = 4;
// The empty part of a page: white, so that filtering a glyph's edge against it does not
// darken the glyph.
constexpr uint32_t kBackground = 0xFFFFFF00u;

}  // namespace

struct TextureAtlas::Page {
    struct Node {
        int x, y, width;
    };
    std::shared_ptr<Texture> texture;
    std::vector<Node> skyline;
};

TextureAtlas::TextureAtlas(int pageWidth, int maxPageHeight, int maxPages)
    : m_width(std::max(16, pageWidth)),
      m_maxHeight(std::max(16, maxPageHeight)),
      m_maxPages(std::max(1, maxPages)) {}

TextureAtlas::~TextureAtlas() = default;

size_t TextureAtlas::bytes() const {
    size_t n = 0;
    for (const auto& t : m_pageTextures)
        n += t->pixels.size();
    return n;
}

bool TextureAtlas::Fits(int width, int height, int margin) const {
    // The white block takes a corner of every page.
    return width > 0 && height > 0 && width + 2 * margin <= m_width &&
           height + 2 * margin + kWhiteSide + 1 <= m_maxHeight;
}

void TextureAtlas::Grow(Page& page, int height) {
    Texture& t = *page.texture;
    const int wanted = std::min(m_maxHeight, (height + kGrowStep - 1) / kGrowStep * kGrowStep);
    if (wanted <= t.height) return;
    // Rows run bottom to top, so the new rows go on top and nothing placed moves.
    t.pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(wanted) * 4);
    for (size_t i = static_cast<size_t>(m_width) * static_cast<size_t>(t.height) * 4;
         i < t.pixels.size(); i += 4) {
        t.pixels[i] = t.pixels[i + 1] = t.pixels[i + 2] = 0xFF;
        t.pixels[i + 3] = 0;
    }
    t.height = wanted;
    ++t.revision;
    // A copy of another size goes up whole; changes from here on are kept by rows.
    t.changedSince = t.revision;
    t.changedFrom = t.changedTo = 0;
}

void TextureAtlas::Changed(Texture& t, int from, int to) {
    // Past half the page, a copy made before the record starts goes up whole once.
    const bool kept = t.changedSince != ~0ull && t.changedFrom < t.changedTo;
    const int lo = kept ? std::min(t.changedFrom, from) : from;
    const int hi = kept ? std::max(t.changedTo, to) : to;
    if (!kept || hi - lo > t.height / 2) {
        t.changedSince = t.revision;
        t.changedFrom = from;
        t.changedTo = to;
    } else {
        t.changedFrom = lo;
        t.changedTo = hi;
    }
    ++t.revision;
}

// Bottom-left: the lowest spot whose top is lowest, then the leftmost.
bool TextureAtlas::Place(Page& page, int w, int h, int& outX, int& outY) {
    auto& nodes = page.skyline;
    int bestTop = std::numeric_limits<int>::max(), bestX = 0, bestY = 0;
    size_t best = nodes.size();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int x = nodes[i].x;
        if (x + w > m_width) break;
        int y = 0;
        for (size_t j = i; j < nodes.size() && nodes[j].x < x + w; ++j)
            y = std::max(y, nodes[j].y);
        if (y + h > m_maxHeight || y + h >= bestTop) continue;
        bestTop = y + h;
        bestX = x;
        bestY = y;
        best = i;
    }
    if (best == nodes.size()) return false;
    // The new node covers [x, x + w); the ones under it shrink or go.
    const Page::Node added{bestX, bestY + h, w};
    size_t i = best;
    while (i < nodes.size() && nodes[i].x < bestX + w) {
        const int end = nodes[i].x + nodes[i].width;
        if (end <= bestX + w) {
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            nodes[i].width = end - (bestX + w);
            nodes[i].x = bestX + w;
            break;
        }
    }
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(best), added);
    for (size_t k = 0; k + 1 < nodes.size();) {
        if (nodes[k].y == nodes[k + 1].y) {
            nodes[k].width += nodes[k + 1].width;
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        } else {
            ++k;
        }
    }
    outX = bestX;
    outY = bestY;
    if (bestY + h > page.texture->height) Grow(page, bestY + h);
    return true;
}

bool TextureAtlas::Add(int width, int height, const uint8_t* rgba, bool topDown, int margin,
                       Margin fill, AtlasRegion& out) {
    if (!Fits(width, height, margin)) return false;
    const int w = width + 2 * margin, h = height + 2 * margin;
    int x = 0, y = 0;
    size_t index = 0;
    for (; index < m_pages.size(); ++index)
        if (Place(*m_pages[index], w, h, x, y)) break;
    if (index == m_pages.size()) {
        if (static_cast<int>(m_pages.size()) >= m_maxPages) return false;
        auto page = std::make_unique<Page>();
        page->texture = Texture::Solid(m_width, 0, kBackground);
        page->texture->path = "#Atlas" + std::to_string(index);
        page->skyline.push_back({0, 0, m_width});
        int wx = 0, wy = 0;
        Place(*page, kWhiteSide + 1, kWhiteSide + 1, wx, wy);  // a clear pixel round it
        for (int row = 0; row < kWhiteSide; ++row)
            std::memset(page->texture->pixels.data() + static_cast<size_t>(row * m_width) * 4, 0xFF,
                        kWhiteSide * 4);
        Changed(*page->texture, 0, kWhiteSide);
        Place(*page, w, h, x, y);
        m_pageTextures.push_back(page->texture);
        m_pages.push_back(std::move(page));
    }
    Texture& t = *m_pages[index]->texture;
    const auto at = [&](int px, int py) {
        return t.pixels.data() +
               (static_cast<size_t>(py) * static_cast<size_t>(m_width) + static_cast<size_t>(px)) *
                   4;
    };
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const bool edges = fill == Margin::Edges;
    for (int row = edges ? -margin : 0; row < (edges ? height + margin : height); ++row) {
        const int src = std::clamp(row, 0, height - 1);
        const uint8_t* from =
            rgba + static_cast<size_t>(topDown ? height - 1 - src : src) * rowBytes;
        uint8_t* to = at(x + margin, y + margin + row);
        std::memcpy(to, from, rowBytes);
        if (!edges) continue;
        for (int k = 1; k <= margin; ++k) {
            std::memcpy(to - 4 * k, from, 4);
            std::memcpy(to + rowBytes + 4 * (k - 1), from + rowBytes - 4, 4);
        }
    }
    Changed(t, y, y + h);
    out.page = m_pages[index]->texture;
    out.pageIndex = static_cast<int>(index);
    out.pixels = {static_cast<float>(x + margin), static_cast<float>(y + margin),
                  static_cast<float>(width), static_cast<float>(height)};
    return true;
}

}  // namespace engine
