// HarfBuzz shaping over FreeType glyphs, in builds that found both at configure time.

#include <memory>
#include <string>

#include "engine/render/GlyphSource.h"

#if GREENHEX_HAVE_HARFBUZZ

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Starts FreeType on the first call and hands out the same library afterwards. A failed start is
// kept as null too, so it is logged once and not tried again.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("text: FreeType does not start");
            return FT_Library{};
        }
        return l;
    }();
    return library;
}

// Rounds a 26.6 fixed-point length (64 units a pixel) up to whole pixels: 64 gives (64 + 63) >> 6
// = 1, 65 gives 2.
int Ceil26(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}

class HarfBuzzSource final : public GlyphSource {
public:
    // Takes over the caller's reference to the face. The size is set first because the metrics and
    // the HarfBuzz font both take their scale from it.
    HarfBuzzSource(FT_Face face, int pixelSize) : m_face(face) {
        FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize));
        const FT_Size_Metrics& m = m_face->size->metrics;
        m_ascent = Ceil26(m.ascender);
        // The descender is negative below the baseline, so subtracting it adds: 1280 and -320 give
        // 1600, or 25 pixels.
        m_lineHeight = std::max(Ceil26(m.height), Ceil26(m.ascender - m.descender));
        m_font = hb_ft_font_create_referenced(m_face);
        // The same hinting for shaping as for the pictures, so advances fit the glyphs.
        hb_ft_font_set_load_flags(m_font, FT_LOAD_DEFAULT);
        m_buffer = hb_buffer_create();
    }
    ~HarfBuzzSource() override {
        hb_buffer_destroy(m_buffer);
        hb_font_destroy(m_font);  // drops its reference to the face
        FT_Done_Face(m_face);
    }
    HarfBuzzSource(const HarfBuzzSource&) = delete;
    HarfBuzzSource& operator=(const HarfBuzzSource&) = delete;

    int ascent() const override { return m_ascent; }
    int lineHeight() const override { return m_lineHeight; }

    uint32_t GlyphOf(char32_t cp) override { return FT_Get_Char_Index(m_face, cp); }

    // Draws into the face's single glyph slot, which the next load overwrites, so the result is
    // copied to `out`. A blank glyph such as a space succeeds with an empty picture and its
    // advance.
    bool Render(uint32_t glyph, GlyphBitmap& out) override {
        if (FT_Load_Glyph(m_face, glyph, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        out.advance = static_cast<int>(std::lround(static_cast<double>(slot->advance.x) / 64));
        out.left = slot->bitmap_left;
        // `bitmap_top` counts up from the baseline, `fromTop` down from the line's top: ascent 20
        // and top 15 give 5.
        out.fromTop = m_ascent - slot->bitmap_top;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        // Every channel starts at 255, so the loop has only alpha to write.
        out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 255);
        for (int row = 0; row < out.height; ++row) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            uint8_t* dst = out.rgba.data() + static_cast<size_t>(row * out.width) * 4;
            for (int x = 0; x < out.width; ++x) {
                // Grey coverage; a mono bitmap (bitmap fonts) has a bit a pixel.
                const uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                      ? ((src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                      : src[x];
                // In a mono row the highest bit is the leftmost pixel: x = 10 reads byte 1,
                // shifted right by 5.
                dst[x * 4 + 3] = a;
            }
        }
        return true;
    }

    void Shape(std::string_view s, std::vector<ShapedGlyph>& out) override {
        out.clear();
        hb_buffer_clear_contents(m_buffer);
        hb_buffer_add_utf8(m_buffer, s.data(), static_cast<int>(s.size()), 0,
                           static_cast<int>(s.size()));
        // Shaping needs a direction, which is guessed along with the script from the text just
        // added.
        hb_buffer_guess_segment_properties(m_buffer);
        hb_shape(m_font, m_buffer, nullptr, 0);
        unsigned count = 0;
        // Both arrays belong to the buffer and share an index. After shaping, `codepoint` holds a
        // glyph id, the key Render takes, and `cluster` a byte offset into `s`.
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(m_buffer, &count);
        out.reserve(count);
        for (unsigned k = 0; k < count; ++k) {
            if (info[k].codepoint == 0) continue;  // the font lacks it: nothing, as unshaped
            out.push_back({info[k].codepoint, static_cast<float>(pos[k].x_advance) / 64,
                           static_cast<float>(pos[k].x_offset) / 64,
                           static_cast<float>(pos[k].y_offset) / 64, info[k].cluster});
        }
    }

private:
    FT_Face m_face;
    hb_font_t* m_font = nullptr;
    hb_buffer_t* m_buffer = nullptr;
    int m_ascent = 0;
    int m_lineHeight = 0;
};

}  // namespace

bool GlyphSource::ShapingBuiltIn() {
    return true;
}

// The face reads `bytes` in place for as long as it is open. On success the new source owns the
// face; a face rejected here is closed first.
std::unique_ptr<GlyphSource> OpenHarfBuzzSource(const std::string& bytes, int faceIndex,
                                                int pixelSize) {
    FT_Library library = Library();
    FT_Face face = nullptr;
    if (!library || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                       static_cast<FT_Long>(bytes.size()), faceIndex, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);  // bitmap-only faces have no sizes to ask for
        return nullptr;
    }
    return std::make_unique<HarfBuzzSource>(face, pixelSize);
}

}  // namespace engine

#else

namespace engine {

bool GlyphSource::ShapingBuiltIn() {
    return false;
}

// GlyphSource::Open names this function in every build, so it needs a definition here, though
// ShapingBuiltIn() being false keeps Open from calling it.
std::unique_ptr<GlyphSource> OpenHarfBuzzSource(const std::string&, int, int) {
    return nullptr;
}

}  // namespace engine

#endif
