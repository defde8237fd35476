#include "game/config/Encoding.h"

#include "engine/core/Utf8.h"

#include <cstdint>

namespace CsvHelper {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

uint32_t Byte(std::string_view s, size_t i) {
    return static_cast<uint8_t>(s[i]);
}

void DecodeUtf16(std::string_view s, bool bigEndian, std::string& out) {
    auto unit = [&](size_t i) -> char32_t {
        return bigEndian ? (Byte(s, i) << 8 | Byte(s, i + 1)) : (Byte(s, i + 1) << 8 | Byte(s, i));
    };
    size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        engine::AppendUtf8(out, c);
    }
    if (i < s.size()) engine::AppendUtf8(out, kReplacement);
}

void DecodeUtf32(std::string_view s, bool bigEndian, std::string& out) {
    size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        const char32_t c =
            bigEndian
                ? (Byte(s, i) << 24 | Byte(s, i + 1) << 16 | Byte(s, i + 2) << 8 | Byte(s, i + 3))
                : (Byte(s, i + 3) << 24 | Byte(s, i + 2) << 16 | Byte(s, i + 1) << 8 | Byte(s, i));
        engine::AppendUtf8(out, c);
    }
    if (i < s.size()) engine::AppendUtf8(out, kReplacement);
}

// Reads one code point of UTF-8; malformed bytes come out as U+FFFD one at a time.
char32_t NextUtf8(std::string_view s, size_t& i) {
    const uint32_t b = Byte(s, i++);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return kReplacement;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const uint32_t next = Byte(s, i);
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (next & 0x3F);
        ++i;
    }
    return c;
}

void Put16(std::string& out, uint32_t unit, bool bigEndian) {
    const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    if (bigEndian) {
        out += hi;
        out += lo;
    } else {
        out += lo;
        out += hi;
    }
}

}  // namespace

Encoding DetectEncoding(std::string_view bytes, Encoding encoding, size_t& markSize) {
    auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    using namespace std::string_view_literals;
    struct Mark {
        std::string_view bytes;
        Encoding encoding;
    };
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it is tested first.
    const Mark marks[] = {{"\xFF\xFE\x00\x00"sv, Encoding::UTF32LE},
                          {"\x00\x00\xFE\xFF"sv, Encoding::UTF32BE},
                          {"\xEF\xBB\xBF"sv, Encoding::UTF8},
                          {"\xFF\xFE"sv, Encoding::UTF16LE},
                          {"\xFE\xFF"sv, Encoding::UTF16BE}};
    for (const Mark& mark : marks) {
        if (starts(mark.bytes)) {
            markSize = mark.bytes.size();
            return mark.encoding;
        }
    }
    markSize = 0;
    return encoding;
}

void DecodeText(std::string_view bytes, Encoding encoding, std::string& out) {
    size_t markSize = 0;
    encoding = DetectEncoding(bytes, encoding, markSize);
    bytes.remove_prefix(markSize);
    switch (encoding) {
        case Encoding::UTF8:
            out.append(bytes);
            return;
        case Encoding::UTF16LE:
        case Encoding::UTF16BE:
            DecodeUtf16(bytes, encoding == Encoding::UTF16BE, out);
            return;
        case Encoding::UTF32LE:
        case Encoding::UTF32BE:
            DecodeUtf32(bytes, encoding == Encoding::UTF32BE, out);
            return;
    }
}

std::string EncodeText(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::UTF8) return std::string(text);
    std::string out;
    const bool big = encoding == Encoding::UTF16BE || encoding == Encoding::UTF32BE;
    const bool wide = encoding == Encoding::UTF32LE || encoding == Encoding::UTF32BE;
    auto put = [&](char32_t c) {
        if (wide) {
            Put16(out, big ? c >> 16 : c & 0xFFFF, big);
            Put16(out, big ? c & 0xFFFF : c >> 16, big);
        } else if (c >= 0x10000) {
            Put16(out, 0xD800 + ((c - 0x10000) >> 10), big);
            Put16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), big);
        } else {
            Put16(out, c, big);
        }
    };
    put(0xFEFF);
    for (size_t i = 0; i < text.size();)
        put(NextUtf8(text, i));
    return out;
}

}  // namespace CsvHelper
