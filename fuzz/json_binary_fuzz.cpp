// Binary reader and incremental merge: malformed input raises JsonError and nothing else;
// every tree read or merged prints.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/json/JsonError.h"
#include "engine/json/Parser.h"
#include "engine/json/Printer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::json::Parser parser;
    static engine::json::Printer printer;
    const std::span<const uint8_t> input(data, size);

    try {
        engine::json::NodePtr value = parser.LoadBinary(input);
        if (!printer.String(*value)) fuzz::Fail("a binary value does not print");
    } catch (const engine::json::JsonError&) {
    }

    // The first byte splits the rest into a base value and a delta merged into it.
    if (size < 2) return 0;
    const size_t cut = 1 + data[0] % (size - 1);
    engine::json::NodePtr root = engine::json::Node::NewTable();
    try {
        root = parser.LoadBinary(input.subspan(1, cut));
    } catch (const engine::json::JsonError&) {
    }
    try {
        root = parser.LoadBinary(input.subspan(1 + cut), root);
    } catch (const engine::json::JsonError&) {
    }
    if (!printer.String(*root)) fuzz::Fail("a merged tree does not print");
    return 0;
}
