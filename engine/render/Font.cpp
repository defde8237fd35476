#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding a neighbour in

TTF_Font* Ttf(void* f) {
    return static_cast<TTF_Font*>(f);
}

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<Font>& DefaultFont() {
    static std::shared_ptr<Font> font;
    return font;
}

// Next code point of UTF-8 text; bad bytes read as U+FFFD and are skipped one at a time.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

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

GlyphAtlas::GlyphAtlas(void* ttfFont, int pixelSize) : m_font(ttfFont), m_size(pixelSize) {
    m_ascent = TTF_FontAscent(Ttf(m_font));
    m_lineHeight = std::max(TTF_FontLineSkip(Ttf(m_font)), TTF_FontHeight(Ttf(m_font)));
    m_texture = Texture::Solid(kAtlasWidth, 64, 0xFFFFFF00u);
    m_texture->path = "#GlyphAtlas";
}

GlyphAtlas::~GlyphAtlas() {
    TTF_CloseFont(Ttf(m_font));
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kAtlasWidth) return false;
    if (m_shelfX + w + kPadding > kAtlasWidth) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    while (m_shelfY + h + kPadding > m_texture->height) {
        if (m_texture->height * 2 > kAtlasMaxHeight) return false;
        // Rows run bottom to top, so growing adds rows above and no glyph moves.
        m_texture->height *= 2;
        m_texture->pixels.resize(
            static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(m_texture->height) * 4, 0);
        for (size_t i = 0; i < m_texture->pixels.size(); i += 4)
            if (m_texture->pixels[i + 3] == 0)
                m_texture->pixels[i] = m_texture->pixels[i + 1] = m_texture->pixels[i + 2] = 255;
    }
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += w + kPadding;
    m_shelfHeight = std::max(m_shelfHeight, h + kPadding);
    return true;
}

const Glyph* GlyphAtlas::Get(char32_t cp) {
    if (auto it = m_glyphs.find(cp); it != m_glyphs.end()) return &it->second;
    if (m_missing.count(cp)) return nullptr;
    TTF_Font* font = Ttf(m_font);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(font, cp) ||
        TTF_GlyphMetrics32(font, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        m_missing[cp] = true;
        return nullptr;
    }
    Glyph g;
    g.advance = advance;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = cp == ' ' ? nullptr : TTF_RenderGlyph32_Blended(font, cp, white);
    SDL_Surface* rgba =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (rgba && rgba->w > 0 && rgba->h > 0) {
        if (!Place(rgba->w, rgba->h, g.x, g.y)) {
            Log::Warning("text: the glyph atlas of size " + std::to_string(m_size) + " is full");
            SDL_FreeSurface(rgba);
            m_missing[cp] = true;
            return nullptr;
        }
        g.width = rgba->w;
        g.height = rgba->h;
        SDL_LockSurface(rgba);
        for (int row = 0; row < rgba->h; ++row) {
            // The surface runs top to bottom, the atlas bottom to top.
            const auto* src = static_cast<const uint8_t*>(rgba->pixels) +
                              static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch);
            const size_t dstRow = static_cast<size_t>(g.y + rgba->h - 1 - row);
            uint8_t* dst =
                m_texture->pixels.data() + (dstRow * kAtlasWidth + static_cast<size_t>(g.x)) * 4;
            std::memcpy(dst, src, static_cast<size_t>(rgba->w) * 4);
        }
        SDL_UnlockSurface(rgba);
        ++m_texture->revision;
    }
    if (rgba) SDL_FreeSurface(rgba);
    return &m_glyphs.emplace(cp, g).first->second;
}

int GlyphAtlas::Kerning(char32_t previous, char32_t next) const {
    return TTF_GetFontKerningSizeGlyphs32(Ttf(m_font), previous, next);
}

std::shared_ptr<Font> Font::Open(const std::string& file, int faceIndex, std::string& error) {
    if (!EnsureTtf()) {
        error = "SDL_ttf does not start";
        return nullptr;
    }
    auto bytes = ReadFileBytes(file);
    if (!bytes || bytes->empty()) {
        error = "cannot read font " + file;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->m_file = file;
    font->m_index = faceIndex;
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

GlyphAtlas* Font::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = m_atlases.find(pixelSize); it != m_atlases.end()) return it->second.get();
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    TTF_Font* ttf = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, m_index) : nullptr;
    if (!ttf) return nullptr;
    return m_atlases.emplace(pixelSize, std::make_unique<GlyphAtlas>(ttf, pixelSize))
        .first->second.get();
}

bool Font::FindSystemFont(std::string_view language, std::string& file, int& faceIndex) {
    if (!FcInit()) return false;
    const std::string lang(language);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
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
            file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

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
        std::string file;
        int index = 0;
        if (!FindSystemFont("zh-cn", file, index)) {
            Log::Error("text: no font for zh-cn found (install fonts-wqy-microhei)");
            return nullptr;
        }
        DefaultFont() = Open(file, index, error);
        if (!DefaultFont()) Log::Error("text: " + error);
    }
    return DefaultFont();
}

void Font::Clear() {
    DefaultFont().reset();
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
    char32_t previous = 0;
    const auto newLine = [&] {
        widest = std::max(widest, penX);
        GlyphAtlas* a = font.Atlas(spans.back().size);
        lineTop += lineHeight > 0 ? lineHeight : static_cast<float>(a ? a->lineHeight() : 0);
        lineHeight = 0;
        penX = 0;
        previous = 0;
    };
    for (size_t i = 0; i < text.size();) {
        if (style.rich && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    Color c = spans.back().color;
                    known = ParseHexColor(tag.substr(6), c);
                    if (known) spans.push_back({spans.back().size, c});
                } else if (tag.rfind("size=", 0) == 0) {
                    const int size = std::atoi(std::string(tag.substr(5)).c_str());
                    known = size > 0;
                    if (known) spans.push_back({size, spans.back().color});
                } else if (tag == "/color" || tag == "/size") {
                    if (spans.size() > 1) spans.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    // No bold or italic faces: the text stays as it is.
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            newLine();
            continue;
        }
        GlyphAtlas* atlas = font.Atlas(spans.back().size);
        if (!atlas) continue;
        const Glyph* g = atlas->Get(cp);
        if (!g) continue;
        if (previous) penX += static_cast<float>(atlas->Kerning(previous, cp));
        if (style.maxWidth > 0 && penX + static_cast<float>(g->advance) > style.maxWidth &&
            penX > 0)
            newLine();
        lineHeight = std::max(lineHeight, static_cast<float>(atlas->lineHeight()));
        if (list && g->width > 0) {
            const Texture& t = *atlas->texture();
            const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
            const Rect screen{topLeft.x + penX, topLeft.y - lineTop - static_cast<float>(g->height),
                              static_cast<float>(g->width), static_cast<float>(g->height)};
            const Rect uv{static_cast<float>(g->x) / tw, static_cast<float>(g->y) / th,
                          static_cast<float>(g->width) / tw, static_cast<float>(g->height) / th};
            list->AddQuad(screen, uv, spans.back().color, atlas->texture());
        }
        penX += static_cast<float>(g->advance);
        previous = cp;
    }
    widest = std::max(widest, penX);
    GlyphAtlas* last = font.Atlas(spans.back().size);
    const float height =
        lineTop + (lineHeight > 0 ? lineHeight : static_cast<float>(last ? last->lineHeight() : 0));
    return {widest, height};
}

namespace {
const bool kResetRegistered = EngineContext::OnReset(ResetStage::Services, [] { Font::Clear(); });
}  // namespace

}  // namespace engine
