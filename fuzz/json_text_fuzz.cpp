// Text parser: any input parses or is refused without a crash, leak or undefined behaviour,
// and whatever parses prints, and prints the same again after a second parse.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/json/Parser.h"
#include "engine/json/Printer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::json::Parser parser;  // reused, as the game reuses its parser
    static engine::json::Printer compact, pretty(true), escaped(false, true);

    engine::json::NodePtr root = parser.Load(std::span<const uint8_t>(data, size));
    if (!root) return 0;
    const auto text = compact.String(*root);
    const auto prettyText = pretty.String(*root);
    const auto escapedText = escaped.String(*root);
    if (!text || !prettyText || !escapedText) fuzz::Fail("a parsed tree does not print");

    engine::json::NodePtr again = parser.Load(*text);
    if (!again) fuzz::Fail("printed text does not parse");
    if (compact.String(*again) != text) fuzz::Fail("print, parse, print changed the text");
    engine::json::NodePtr fromPretty = parser.Load(*prettyText);
    if (!fromPretty || compact.String(*fromPretty) != text) fuzz::Fail("pretty text differs");
    engine::json::NodePtr fromEscaped = parser.Load(*escapedText);
    if (!fromEscaped || compact.String(*fromEscaped) != text) fuzz::Fail("escaped text differs");
    return 0;
}
