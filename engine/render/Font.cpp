#include "engine/render/Font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/render/UiAtlas.h"

namespace engine {
namespace {

constexpr size_t kMaxRuns = 512;  // shaped runs kept per atlas; a typewriter makes many

// The session's text font, found again after a reset (the package may name another).
struct DefaultFontPart {
    std::shared_ptr<Font> font;
};

std::shared_ptr<Font>& DefaultFont() {
    return EngineContext::Part<DefaultFontPart>(ResetStage::Services, PartLife::UntilReset).font;
}

// Takes six or eight hex digits after an optional '#', and writes out just on success. "#FF8000"
// reads as 255, 128, 0 with alpha left at 255, so about (1, 0.5, 0, 1).
bool ParseHexColor(std::string_view hex, Color& out) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
        unsigned byte = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = hex[k * 2 + j];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[k] = byte;
    }
    out = {static_cast<float>(v[0]) / 255, static_cast<float>(v[1]) / 255,
           static_cast<float>(v[2]) / 255, static_cast<float>(v[3]) / 255};
    return true;
}

}  // namespace

GlyphAtlas::GlyphAtlas(std::unique_ptr<GlyphSource> source, int pixelSize)
    : m_source(std::move(source)), m_size(pixelSize) {}

GlyphAtlas::~GlyphAtlas() = default;

// Key 0 means the font has no glyph for this character.
const Glyph* GlyphAtlas::Get(char32_t cp) {
    const uint32_t key = m_source->GlyphOf(cp);
    return key ? GetGlyph(key) : nullptr;
}

const Glyph* GlyphAtlas::GetGlyph(uint32_t key) {
    // The pages were dropped (a reset) since these glyphs went in: they go in again.
    if (const uint64_t generation = UiAtlas::Generation(); generation != m_generation) {
        m_glyphs.clear();
        m_missing.clear();
        m_generation = generation;
        m_full = false;
    }
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
    if (m_missing.count(key)) return nullptr;
    GlyphBitmap& bm = m_scratch;
    if (!m_source->Render(key, bm)) {
        m_missing[key] = true;
        return nullptr;
    }
    Glyph g;
    g.advance = bm.advance;
    g.left = bm.left;
    g.fromTop = bm.fromTop;
    if (bm.width > 0 && bm.height > 0) {
        AtlasRegion region;
        if (!UiAtlas::Glyph(bm.width, bm.height, bm.rgba.data(), region)) {
            if (!m_full)
                Log::Warning("text: the UI atlas is full; glyphs of size " +
                             std::to_string(m_size) + " not drawn yet are left out");
            m_full = true;
            m_missing[key] = true;
            return nullptr;
        }
        g.page = region.page;
        g.x = static_cast<int>(region.pixels.x);
        g.y = static_cast<int>(region.pixels.y);
        g.width = bm.width;
        g.height = bm.height;
    }
    return &m_glyphs.emplace(key, g).first->second;
}

// The returned reference holds only until a later call empties the cache, so use it before shaping
// another run.
const std::vector<ShapedGlyph>& GlyphAtlas::Shape(std::string_view run) {
    if (auto it = m_runs.find(std::string(run)); it != m_runs.end()) return it->second;
    // Drops the whole cache at the limit instead of tracking age. Doing so before the insert keeps
    // the new entry alive for the caller.
    if (m_runs.size() >= kMaxRuns) m_runs.clear();
    std::vector<ShapedGlyph>& glyphs = m_runs[std::string(run)];
    m_source->Shape(run, glyphs);
    return glyphs;
}

std::shared_ptr<Font> Font::Open(const std::string& file, int faceIndex, std::string& error,
                                 bool shaping) {
    return FromBytes(file, faceIndex, ReadFileBytes(file), error, shaping);
}

// Takes bytes that are already in memory, which lets Default pass on what the lookup thread read.
// Failure gives null and a text in error.
std::shared_ptr<Font> Font::FromBytes(const std::string& file, int faceIndex,
                                      std::optional<std::string> bytes, std::string& error,
                                      bool shaping) {
    if (!bytes || bytes->empty()) {
        error = "cannot read font " + file;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->m_file = file;
    font->m_index = faceIndex;
    font->m_shaping = shaping;
    // Has to come before the first Atlas call, as glyph sources are opened on these bytes.
    font->m_bytes = std::move(*bytes);
    // A trial open tells a font from any other file before anyone asks for glyphs.
    if (!font->Atlas(16)) {
        error = "not a font: " + file;
        return nullptr;
    }
    return font;
}

Font::~Font() {
    m_atlases.clear();  // before the bytes they read from
}

// Finds or opens the atlas of one size. Sizes are clamped first, so 2 and 4 share an atlas. The
// font owns the result; null means the bytes could not be opened, and that is not remembered.
GlyphAtlas* Font::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = m_atlases.find(pixelSize); it != m_atlases.end()) return it->second.get();
    auto source = GlyphSource::Open(m_bytes, m_index, pixelSize, m_shaping);
    if (!source) return nullptr;
    return m_atlases.emplace(pixelSize, std::make_unique<GlyphAtlas>(std::move(source), pixelSize))
        .first->second.get();
}

// Asks fontconfig for a font covering the language. Both outputs stay untouched when it returns
// false.
bool Font::FindSystemFont(std::string_view language, std::string& file, int& faceIndex) {
    if (!FcInit()) return false;
    const std::string lang(language);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    if (match) {
        FcChar8* path = nullptr;
        FcLangSet* langs = nullptr;
        // fontconfig always answers with some font; only one that covers the language counts.
        const bool covers =
            FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang.c_str())) !=
                FcLangDifferentLang;
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // The path belongs to the match, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Tries the font already chosen, then the package's "font" setting, then the system font. A
// failure is not kept, so the next call goes through the search again.
std::shared_ptr<Font> Font::Default() {
    if (DefaultFont()) return DefaultFont();
    std::string error;
    std::string wanted;
    const json::Node* setting = PackageSettings::Root().Find("font");
    if (setting && setting->IsString()) wanted = setting->AsString();
    if (!wanted.empty()) {
        // A package font is a resource path to a .ttf, .otf or .ttc file.
        static constexpr std::string_view kFonts[] = {".ttf", ".otf", ".ttc"};
        const Package* package = Package::Current();
        const auto file = package ? package->Resolve(wanted, kFonts) : std::nullopt;
        if (file) DefaultFont() = Open(file->string(), 0, error);
        if (!DefaultFont())
            Log::Error("text: package font " + wanted + " unusable (" + error +
                       "); trying the system font");
    }
    if (!DefaultFont()) {
        // Waits here if a prefetch is still running.
        SystemFont found = TakeSystemFont();
        if (!found.found) {
            Log::Error("text: no font for zh-cn found (install fonts-wqy-microhei)");
            return nullptr;
        }
        DefaultFont() = FromBytes(found.file, found.index, std::move(found.bytes), error, true);
        if (!DefaultFont()) Log::Error("text: " + error);
    }
    return DefaultFont();
}

// fontconfig reads its whole configuration and cache on first use: tens of milliseconds,
// paid once a process, so its answer is kept for the process. The prefetch thread fills
// it under the lock; the context owns it, and its end waits for that thread.
struct Font::SystemFonts {
    std::mutex mutex;
    std::optional<std::pair<std::string, int>> known;
    std::future<SystemFont> lookup;  // last: destroyed first, after the thread has ended
};

void Font::Prefetch() {
    SystemFonts& fonts = EngineContext::Part<SystemFonts>(ResetStage::Services);
    if (!fonts.lookup.valid())
        fonts.lookup = std::async(std::launch::async, [&fonts] { return LookUp(fonts); });
}

Font::SystemFont Font::LookUp(SystemFonts& fonts) {
    SystemFont f;
    {
        const std::lock_guard<std::mutex> lock(fonts.mutex);
        if (!fonts.known) {
            std::string file;
            int index = 0;
            if (FindSystemFont("zh-cn", file, index)) fonts.known = std::make_pair(file, index);
        }
        if (!fonts.known) return f;
        f.found = true;
        f.file = fonts.known->first;
        f.index = fonts.known->second;
    }
    f.bytes = ReadFileBytes(f.file);
    return f;
}

Font::SystemFont Font::TakeSystemFont() {
    SystemFonts& fonts = EngineContext::Part<SystemFonts>(ResetStage::Services);
    if (!fonts.lookup.valid()) return LookUp(fonts);
    return fonts.lookup.get();  // leaves it empty: the next default font looks again
}

void Font::Clear() {
    EngineContext::Drop<DefaultFontPart>();
}

Vec2 TextDraw::Draw(DrawList2D* list, Font& font, std::string_view text, Vec2 topLeft,
                    const Style& style) {
    struct Span {
        int size;
        Color color;
    };
    std::vector<Span> spans{{style.size, style.color}};
    float penX = 0;
    float lineTop = 0;     // distance below topLeft of the current line's top
    float lineHeight = 0;  // tallest size on the current line
    float widest = 0;
    std::string run;      // text in the current style since the last tag or line break
    size_t runStart = 0;  // where `run` starts in `text`
    // Quads wait for their line's width, then move with it; kept from call to call, as
    // labels are laid out every frame.
    struct Placed {
        Rect screen, pixels;
        Color color;
        const std::shared_ptr<const Texture>* page;
        size_t line;
    };
    static thread_local std::vector<Placed> placed;
    static thread_local std::vector<float> lineWidths;
    placed.clear();
    lineWidths.clear();
    const auto newLine = [&] {
        widest = std::max(widest, penX);
        lineWidths.push_back(penX);
        GlyphAtlas* a = font.Atlas(spans.back().size);
        lineTop += lineHeight > 0 ? lineHeight : static_cast<float>(a ? a->lineHeight() : 0);
        lineHeight = 0;
        penX = 0;
    };
    // Shapes the run and places its glyphs, wrapping between clusters.
    const auto flush = [&] {
        if (run.empty()) return;
        GlyphAtlas* atlas = font.Atlas(spans.back().size);
        if (!atlas) {
            run.clear();
            return;
        }
        const std::vector<ShapedGlyph>& glyphs = atlas->Shape(run);
        for (size_t k = 0; k < glyphs.size(); ++k) {
            const ShapedGlyph& sg = glyphs[k];
            if (style.maxWidth > 0 && penX > 0 && (k == 0 || glyphs[k - 1].cluster != sg.cluster)) {
                float clusterAdvance = 0;
                for (size_t j = k; j < glyphs.size() && glyphs[j].cluster == sg.cluster; ++j)
                    clusterAdvance += glyphs[j].advance;
                if (penX + clusterAdvance > style.maxWidth) newLine();
            }
            lineHeight = std::max(lineHeight, static_cast<float>(atlas->lineHeight()));
            // Glyphs past the shown part take their room but draw nothing.
            const bool shown = runStart + sg.cluster < style.shownBytes;
            const Glyph* g = list && shown ? atlas->GetGlyph(sg.glyph) : nullptr;
            if (g && g->width > 0) {
                // Whole pixels keep the glyphs sharp under linear filtering.
                const float x = std::round(penX + sg.offsetX) + static_cast<float>(g->left);
                const float top = std::round(sg.offsetY) - lineTop - static_cast<float>(g->fromTop);
                const Rect screen{topLeft.x + x, topLeft.y + top - static_cast<float>(g->height),
                                  static_cast<float>(g->width), static_cast<float>(g->height)};
                // In atlas pixels: a later glyph of this frame may grow the atlas.
                const Rect pixels{static_cast<float>(g->x), static_cast<float>(g->y),
                                  static_cast<float>(g->width), static_cast<float>(g->height)};
                placed.push_back({screen, pixels, spans.back().color, &g->page, lineWidths.size()});
            }
            penX += sg.advance;
        }
        run.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (style.rich && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Span next = spans.back();
                bool known = true, push = false, pop = false;
                if (tag.rfind("color=", 0) == 0) {
                    known = push = ParseHexColor(tag.substr(6), next.color);
                } else if (tag.rfind("size=", 0) == 0) {
                    next.size = std::atoi(std::string(tag.substr(5)).c_str());
                    known = push = next.size > 0;
                } else if (tag == "/color" || tag == "/size") {
                    pop = true;
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    // No bold or italic faces: the text stays as it is.
                } else {
                    known = false;
                }
                if (known) {
                    if (push || (pop && spans.size() > 1)) flush();
                    if (push) spans.push_back(next);
                    if (pop && spans.size() > 1) spans.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        if (text[i] == '\n') {
            flush();
            newLine();
            ++i;
            continue;
        }
        if (run.empty()) runStart = i;
        run += text[i++];
    }
    flush();
    widest = std::max(widest, penX);
    lineWidths.push_back(penX);
    GlyphAtlas* last = font.Atlas(spans.back().size);
    const float height =
        lineTop + (lineHeight > 0 ? lineHeight : static_cast<float>(last ? last->lineHeight() : 0));
    // Whole pixels again, so aligned text stays as sharp as text at the left.
    const float down = style.boxHeight > 0
                           ? std::round(std::max(0.0f, style.boxHeight - height) * style.align.y)
                           : 0;
    for (const Placed& q : placed) {
        const float room = style.maxWidth > 0 ? style.maxWidth - lineWidths[q.line] : 0;
        Rect screen = q.screen;
        screen.x += std::round(std::max(0.0f, room) * style.align.x);
        screen.y -= down;
        list->AddQuadPixels(screen, q.pixels, q.color, *q.page);
    }
    return {widest, height};
}

}  // namespace engine
