// SDL_ttf glyphs: one code point after another with the font's kerning. The path of
// builds without HarfBuzz, and the one-at-a-time placement shaping is measured against.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlyphSource.h"

namespace engine {

// Declared here rather than in a header; GlyphSourceHarfBuzz.cpp defines it in builds with and
// without HarfBuzz, so the two signatures must change together.
std::unique_ptr<GlyphSource> OpenHarfBuzzSource(const std::string& bytes, int faceIndex,
                                                int pixelSize);

namespace {

// Runs at each open that takes the SDL_ttf path, so a failed start is tried again next time.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

class TtfSource final : public GlyphSource {
public:
    explicit TtfSource(TTF_Font* font) : m_font(font) {
        m_ascent = TTF_FontAscent(m_font);
        m_lineHeight = std::max(TTF_FontLineSkip(m_font), TTF_FontHeight(m_font));
    }
    ~TtfSource() override { TTF_CloseFont(m_font); }
    TtfSource(const TtfSource&) = delete;
    TtfSource& operator=(const TtfSource&) = delete;

    int ascent() const override { return m_ascent; }
    int lineHeight() const override { return m_lineHeight; }

    uint32_t GlyphOf(char32_t cp) override {
        // Zero is the key for "no glyph", so code point 0 is refused even if the font provides it.
        return cp != 0 && TTF_GlyphIsProvided32(m_font, cp) ? cp : 0;
    }

    bool Render(uint32_t cp, GlyphBitmap& out) override {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        if (TTF_GlyphMetrics32(m_font, cp, &minX, &maxX, &minY, &maxY, &out.advance) != 0)
            return false;
        // `out` may still hold another glyph. Clearing it here lets the early returns below leave
        // an empty picture with the right advance.
        out.width = out.height = out.left = out.fromTop = 0;
        out.rgba.clear();
        if (cp == ' ') return true;
        // The picture spans the whole line height, so it hangs from the line's top.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(m_font, cp, white);
        // On little-endian machines this format lies in memory as R, G, B, A bytes, the order
        // `rgba` holds.
        SDL_Surface* rgba =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (!rgba) return true;
        if (rgba->w > 0 && rgba->h > 0) {
            out.width = rgba->w;
            out.height = rgba->h;
            out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
            SDL_LockSurface(rgba);
            // Surface rows may be padded to `pitch`, while `out.rgba` is packed, so rows are
            // copied one by one.
            for (int row = 0; row < rgba->h; ++row)
                std::memcpy(out.rgba.data() + static_cast<size_t>(row * rgba->w) * 4,
                            static_cast<const uint8_t*>(rgba->pixels) +
                                static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch),
                            static_cast<size_t>(rgba->w) * 4);
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
        return true;
    }

    // Kerning is added to the glyph already placed: with advances 12 and 10 and a kerning of -1,
    // the pair ends up as 11 and 10. Clusters are byte offsets, so a three-byte character between
    // two letters gives 0, 1, 4.
    void Shape(std::string_view s, std::vector<ShapedGlyph>& out) override {
        out.clear();
        char32_t previous = 0;
        for (size_t i = 0; i < s.size();) {
            const auto cluster = static_cast<uint32_t>(i);
            const char32_t cp = NextCodePoint(s, i);
            int advance = 0;
            // NextCodePoint has already moved `i`, so skipping cannot stall the loop. `previous`
            // stays, so the glyphs on either side of a skipped one are kerned as a pair.
            if (!GlyphOf(cp) ||
                TTF_GlyphMetrics32(m_font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
                continue;
            // Kerning moves the pen before the second glyph of a pair.
            if (previous && !out.empty())
                out.back().advance +=
                    static_cast<float>(TTF_GetFontKerningSizeGlyphs32(m_font, previous, cp));
            out.push_back({cp, static_cast<float>(advance), 0, 0, cluster});
            previous = cp;
        }
    }

private:
    TTF_Font* m_font;
    int m_ascent = 0;
    int m_lineHeight = 0;
};

}  // namespace

// Needs `i` below `s.size()`, and moves it by at least one byte on every path, which loops over
// text rely on to end.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes to follow; -1 marks a byte that cannot
    // start a character, such as a stray continuation byte.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // Catches a sequence cut off by the end of the text: two extra bytes at `i` = 0 need a size of
    // 3. The added 1 lets a single byte pass at the last position.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length bits from the lead byte. E4 B8 AD starts as 4, becomes 0x138,
    // then 0x4E2D.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is skipped, so a valid character right after it is still read by the
        // next call.
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::unique_ptr<GlyphSource> GlyphSource::Open(const std::string& bytes, int faceIndex,
                                               int pixelSize, bool shaping) {
    // A null from HarfBuzz is returned as it is, with no second try through SDL_ttf.
    if (shaping && ShapingBuiltIn()) return OpenHarfBuzzSource(bytes, faceIndex, pixelSize);
    if (!EnsureTtf()) return nullptr;
    // The stream reads `bytes` in place, which is why they must outlive the source. The 1 passed
    // below hands the stream to SDL_ttf to close, also when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* ttf = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex) : nullptr;
    if (!ttf) return nullptr;
    return std::make_unique<TtfSource>(ttf);
}

}  // namespace engine
