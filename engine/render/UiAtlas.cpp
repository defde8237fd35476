/*
 * Decides which textures and glyph pictures go into one shared TextureAtlas and remembers where
 * each landed. The atlas, the map of textures already judged and the counters live in a single
 * AtlasState held by the engine context. Image, Glyph and Generation reach it through State, while
 * PlainPage and stats use it just when it already exists. Clear drops it, and the state made after
 * that carries a new generation number, which tells holders of old regions to pack again.
 */
#include "engine/render/UiAtlas.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <unordered_map>

#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kPageSide = 2048;
constexpr int kMaxPages = 8;
constexpr int kImageMargin = 2;  // edge pixels repeated: linear filtering reaches one over
constexpr int kGlyphMargin = 1;

// Lives outside AtlasState so that it survives a drop. It is raised before use, so the first state
// gets 1 and 0 can stand for nothing packed yet.
std::atomic<uint64_t> g_generation{0};

struct Packed {
    uint64_t revision = 0;
    bool out = false;
    AtlasRegion region;
};

struct AtlasState {
    AtlasState() : atlas(PageWidth(), PageHeight(), kMaxPages), generation(++g_generation) {}

    // Narrower pages where the package allows few pixels a texture, so they keep some rows.
    static int PageWidth() {
        const long long pixels = PackageSettings::mediaLimits().texturePixels;
        int width = std::min(kPageSide, Textures::MaxSide());
        // With 65536 pixels allowed and a start of 2048, the rows go 32, 64, 128, 256 as the width
        // halves, so it stops at 256 and PageHeight gives 256 too.
        while (width > 16 && pixels / width < std::min(width, 256))
            width /= 2;
        return width;
    }
    static int PageHeight() {
        const long long pixels = PackageSettings::mediaLimits().texturePixels;
        return static_cast<int>(
            std::min<long long>(std::min(kPageSide, Textures::MaxSide()), pixels / PageWidth()));
    }

    TextureAtlas atlas;
    uint64_t generation;
    std::unordered_map<uint64_t, Packed> images;  // by texture id
    int glyphs = 0;
    double packMs = 0;
};

AtlasState& State() {
    return EngineContext::Part<AtlasState>(ResetStage::Services, PartLife::UntilReset);
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

const AtlasRegion* UiAtlas::Image(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return nullptr;
    AtlasState& s = State();
    // The entry is made before the texture is judged, so a refusal is remembered as well and is
    // not worked out again on later calls.
    const auto [it, added] = s.images.try_emplace(texture->id);
    Packed& p = it->second;
    if (!added) {
        // Once set, `out` stays set: the packed copy is stale and is not refreshed.
        if (!p.out && p.revision != texture->revision) p.out = true;
        return p.out ? nullptr : &p.region;
    }
    const Texture& t = *texture;
    const int w = t.width, h = t.height;
    const TextureAtlas& a = s.atlas;
    // A large image would take most of a page for one call saved.
    const bool small = w <= a.pageWidth() / 2 && h <= a.maxPageHeight() / 2;
    // The pixel count is checked because Add gets a bare pointer and no length.
    p.out = t.renderTarget || !t.filter || t.revision != 0 || !small ||
            t.pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (p.out) return nullptr;
    const auto start = std::chrono::steady_clock::now();
    p.out = !s.atlas.Add(w, h, t.pixels.data(), false, kImageMargin, TextureAtlas::Margin::Edges,
                         p.region);
    s.packMs += MsSince(start);
    p.revision = t.revision;
    // The pointer stays valid while other images are added, as unordered_map does not move its
    // elements, but not past Clear.
    return p.out ? nullptr : &p.region;
}

bool UiAtlas::Glyph(int width, int height, const uint8_t* rgbaTopDown, AtlasRegion& out) {
    AtlasState& s = State();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = s.atlas.Add(width, height, rgbaTopDown, true, kGlyphMargin,
                                TextureAtlas::Margin::Clear, out);
    s.packMs += MsSince(start);
    s.glyphs += ok ? 1 : 0;
    return ok;
}

std::shared_ptr<const Texture> UiAtlas::PlainPage(const Texture* last) {
    const AtlasState* s = EngineContext::Existing<AtlasState>();
    if (!s || s->atlas.pages().empty()) return nullptr;
    for (const auto& page : s->atlas.pages())
        if (page.get() == last) return page;
    return s->atlas.pages().front();
}

uint64_t UiAtlas::Generation() {
    return State().generation;
}

UiAtlas::Stats UiAtlas::stats() {
    Stats out;
    const AtlasState* s = EngineContext::Existing<AtlasState>();
    if (!s) return out;
    out.pages = static_cast<int>(s->atlas.pages().size());
    out.bytes = s->atlas.bytes();
    // Refused textures stay in the map, so its size would count too many.
    out.images = static_cast<int>(std::count_if(s->images.begin(), s->images.end(),
                                                [](const auto& e) { return !e.second.out; }));
    out.glyphs = s->glyphs;
    out.packMs = s->packMs;
    return out;
}

void UiAtlas::Clear() {
    EngineContext::Drop<AtlasState>();
}

}  // namespace engine
