/*
 * Converts table text to and from UTF-8. Decoding lets a byte-order mark overrule the caller's
 * encoding, cuts the mark off and passes the rest to the matching converter. Encoding writes such
 * a mark in front of UTF-16 and UTF-32, so that DecodeText can recognise the result by itself.
 */
#include "game/config/Encoding.h"

#include "engine/core/Utf8.h"
#include "engine/json/Utf8.h"

#include <cstdint>

namespace CsvHelper {
namespace {

// Writes bits 0 to 15 of the unit and drops anything above, so wider values must be split by the
// caller. 0xFEFF gives FE FF in big-endian order and FF FE in little-endian order.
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
    // substr stops at the end of the text, so input shorter than a mark simply compares unequal.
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
            if (engine::json::utf8::IsValid(bytes.data(), bytes.size()))
                out.append(bytes);
            else
                out += engine::json::utf8::Sanitize(bytes.data(), bytes.size());
            return;
        case Encoding::UTF16LE:
        case Encoding::UTF16BE:
            engine::AppendUtf16AsUtf8(out, bytes, encoding == Encoding::UTF16BE);
            return;
        case Encoding::UTF32LE:
        case Encoding::UTF32BE:
            engine::AppendUtf32AsUtf8(out, bytes, encoding == Encoding::UTF32BE);
            return;
    }
}

std::string EncodeText(std::string_view text, Encoding encoding) {
    // UTF-8 goes back unchanged, with no mark and no check of its bytes.
    if (encoding == Encoding::UTF8) return std::string(text);
    std::string out;
    const bool big = encoding == Encoding::UTF16BE || encoding == Encoding::UTF32BE;
    const bool wide = encoding == Encoding::UTF32LE || encoding == Encoding::UTF32BE;
    auto put = [&](char32_t c) {
        if (wide) {
            // A UTF-32 unit is written as two halves, the high one first in big-endian order.
            // U+1F600 splits into 0x0001 and 0xF600, which little-endian stores as 00 F6 01 00.
            Put16(out, big ? c >> 16 : c & 0xFFFF, big);
            Put16(out, big ? c & 0xFFFF : c >> 16, big);
        } else if (c >= 0x10000) {
            // Above 0xFFFF, UTF-16 needs a surrogate pair. U+1F600 less 0x10000 is 0xF600; its
            // upper bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
            Put16(out, 0xD800 + ((c - 0x10000) >> 10), big);
            Put16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), big);
        } else {
            Put16(out, c, big);
        }
    };
    put(0xFEFF);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        // The loop moves on by the returned byte count, so it relies on at least one byte being
        // consumed even for a broken sequence.
        i += engine::json::utf8::DecodeOne(bytes + i, text.size() - i, c);
        put(c == engine::json::utf8::kInvalid ? engine::json::utf8::kReplacement : c);
    }
    return out;
}

}  // namespace CsvHelper
