#pragma once

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlyphSource.h"

namespace engine {

class DrawList2D;
struct Texture;

/// Where one glyph sits in the UI's shared pages (`page`, in its pixels, row 0 at the
/// bottom), where its picture sits from the pen (`left`, right) and from the line's top
/// (`fromTop`, down), and how it moves the pen when placed alone.
struct Glyph {
    std::shared_ptr<const Texture> page;  // null for a glyph without pixels (a space)
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, fromTop = 0;
    int advance = 0;
};

/// The glyphs of one font at one pixel size, rendered on first use into the UI's shared
/// pages (UiAtlas, with the glyphs of other sizes and the UI's images), and the shaped runs
/// of text at that size.
class GlyphAtlas {
public:
    GlyphAtlas(std::unique_ptr<GlyphSource> source, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Null when the font has no glyph for the code point (nothing is drawn for it).
    const Glyph* Get(char32_t codePoint);
    /// A glyph by its key in a shaped run; null when it cannot be drawn.
    const Glyph* GetGlyph(uint32_t key);
    /// The glyphs of a run of text in one style without line breaks, shaped when the
    /// build has HarfBuzz; kept, so text drawn every frame is shaped once. Valid until the
    /// next call.
    const std::vector<ShapedGlyph>& Shape(std::string_view run);
    int pixelSize() const { return m_size; }
    int ascent() const { return m_source->ascent(); }
    int lineHeight() const { return m_source->lineHeight(); }
    int glyphCount() const { return static_cast<int>(m_glyphs.size()); }

private:
    std::unique_ptr<GlyphSource> m_source;
    int m_size;
    uint64_t m_generation = 0;  // of the pages the glyphs are in
    bool m_full = false;        // said once
    std::unordered_map<uint32_t, Glyph> m_glyphs;
    std::unordered_map<uint32_t, bool> m_missing;
    std::unordered_map<std::string, std::vector<ShapedGlyph>> m_runs;
    GlyphBitmap m_scratch;
};

/// A font file (TrueType or a collection's face), opened at any pixel size.
class Font {
public:
    /// Null with `error` set when the file cannot be read or is no font. Without
    /// `shaping` (or without HarfBuzz in the build) glyphs are placed one at a time.
    static std::shared_ptr<Font> Open(const std::string& file, int faceIndex, std::string& error,
                                      bool shaping = true);
    /// The game's text font: the package settings' "font" (a file below the package),
    /// else the system's font for simplified Chinese found through fontconfig. Null with an
    /// error line when neither is there.
    static std::shared_ptr<Font> Default();
    /// The system font fontconfig picks for `language` ("zh-cn"); false when it has none
    /// that covers the language.
    static bool FindSystemFont(std::string_view language, std::string& file, int& faceIndex);
    /// Starts looking up and reading the system font on another thread, so that the first
    /// Default() finds it ready; the lookup's answer is kept for the process.
    static void Prefetch();
    static void Clear();

    ~Font();
    GlyphAtlas* Atlas(int pixelSize);
    const std::string& file() const { return m_file; }

private:
    struct SystemFont {
        bool found = false;
        std::string file;
        int index = 0;
        std::optional<std::string> bytes;
    };
    static std::shared_ptr<Font> FromBytes(const std::string& file, int faceIndex,
                                           std::optional<std::string> bytes, std::string& error,
                                           bool shaping);
    struct SystemFonts;  // the lookup's answer and the lookup under way
    static SystemFont LookUp(SystemFonts& fonts);
    static SystemFont TakeSystemFont();

    Font() = default;
    std::string m_file;
    int m_index = 0;
    bool m_shaping = true;
    std::string m_bytes;  // the file, kept for the fonts opened over it
    std::map<int, std::unique_ptr<GlyphAtlas>> m_atlases;
};

/// Text labels and rich text: "<color=#ff8800>warm</color> and <size=40>large</size>".
class TextDraw {
public:
    struct Style {
        int size = 28;
        Color color = Color::White();
        float maxWidth = 0;  // wrap at this width in pixels; 0 never wraps
        bool rich = true;    // read <color> and <size> tags
        /// Where the text sits in its box, as shares of the room left over: x 0 left,
        /// 0.5 centred, 1 right (each line on its own, inside `maxWidth`); y 0 top, 1
        /// bottom (the whole block, inside `boxHeight`). Without a box there is no room.
        Vec2 align{0, 0};
        float boxHeight = 0;
        /// Only glyphs from the text's first `shownBytes` bytes are drawn; the layout is the
        /// whole text's, so a typewriter reveal shows each glyph where it will stay.
        size_t shownBytes = std::string_view::npos;
    };
    /// Lays the text out in the box whose top left is `topLeft` (screen pixels, y up) and
    /// adds its quads; returns the size it took. With no list, only measures.
    static Vec2 Draw(DrawList2D* list, Font& font, std::string_view text, Vec2 topLeft,
                     const Style& style);
};

}  // namespace engine
