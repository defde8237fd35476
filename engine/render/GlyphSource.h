#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One glyph of a shaped run: which glyph, how far it moves the pen and how far it sits
/// from the pen (pixels, y up), and the byte of the run's text it came from. Glyphs of one
/// cluster (a letter with its marks, a ligature) share `cluster` and are never split
/// across lines.
struct ShapedGlyph {
    uint32_t glyph = 0;
    float advance = 0;
    float offsetX = 0, offsetY = 0;
    uint32_t cluster = 0;
};

/// A glyph's pixels: RGBA rows top to bottom (white, coverage in alpha), with where the
/// picture sits from the pen (right) and from the line's top (down).
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, fromTop = 0;
    int advance = 0;
    std::vector<uint8_t> rgba;
};

/// The font file at one pixel size, as the glyph atlas sees it: glyph keys, pictures and
/// shaping. With HarfBuzz (found at configure time) runs are shaped with the font's own
/// layout tables (ligatures, kerning, marks) and glyphs are FreeType glyph ids; otherwise,
/// or when asked for, SDL_ttf places one code point after another with the font's kerning
/// and the keys are code points.
class GlyphSource {
public:
    /// True when this build shapes with HarfBuzz.
    static bool ShapingBuiltIn();
    /// Null when `bytes` hold no font. `bytes` must outlive the source.
    static std::unique_ptr<GlyphSource> Open(const std::string& bytes, int faceIndex, int pixelSize,
                                             bool shaping);
    virtual ~GlyphSource() = default;

    virtual int ascent() const = 0;
    virtual int lineHeight() const = 0;
    /// The key of a code point's glyph; 0 when the font has none.
    virtual uint32_t GlyphOf(char32_t codePoint) = 0;
    /// False when the glyph cannot be drawn.
    virtual bool Render(uint32_t glyph, GlyphBitmap& out) = 0;
    /// Replaces `out` with the glyphs of a run of UTF-8 text in one style and no line
    /// break; glyphs the font lacks are left out.
    virtual void Shape(std::string_view utf8, std::vector<ShapedGlyph>& out) = 0;
};

/// Next code point of UTF-8 text; bad bytes read as U+FFFD and are skipped one at a time.
char32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace engine
