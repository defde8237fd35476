/*
 * Reads one JSON document from a file or standard input, parses it as text or in the binary form,
 * and prints it back through Printer. The whole input is held in memory, because the parser takes
 * a span over it and a text error is located by counting lines in the same bytes. The status is 2
 * for bad arguments, 1 when reading, parsing, printing or writing fails, and 0 otherwise.
 */
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>

#include "app/Commands.h"
#include "engine/json/JsonError.h"
#include "engine/json/Parser.h"
#include "engine/json/Printer.h"

namespace app {
namespace {

constexpr const char* kUsage = "usage: greenhex json [--pretty] [--escape] [--binary] [FILE]\n";

bool ReadAll(std::istream& in, std::string& bytes) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Only a bad stream counts as a failure, so empty input passes here and reaches the parser as
    // zero bytes.
    return !in.bad();
}

// "12:5" for a byte offset: 1-based line and column (in bytes).
std::string LineColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

int CmdJson(const Args& args, std::ostream& out, std::ostream& err) {
    bool pretty = false, escape = false, binary = false;
    std::string file;
    for (const std::string& a : args) {
        if (a == "--pretty") {
            pretty = true;
        } else if (a == "--escape") {
            escape = true;
        } else if (a == "--binary") {
            binary = true;
        } else if (a == "-" && file.empty()) {
            // Tested before the option branch below, which would otherwise refuse a lone dash as
            // an unknown option.
            file = a;
        } else if (!a.empty() && a[0] == '-') {
            err << "greenhex json: unknown option '" << a << "'\n" << kUsage;
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            err << "greenhex json: more than one file given\n" << kUsage;
            return 2;
        }
    }

    const std::string name = file.empty() || file == "-" ? "<stdin>" : file;
    std::string bytes;
    if (file.empty() || file == "-") {
        if (!ReadAll(std::cin, bytes)) {
            err << "greenhex json: " << name << ": cannot read\n";
            return 1;
        }
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in || !ReadAll(in, bytes)) {
            err << "greenhex json: " << name << ": cannot read the file\n";
            return 1;
        }
    }

    engine::json::Parser parser;
    engine::json::NodePtr root;
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    if (binary) {
        // LoadBinary reports bad input by throwing, while Load returns null and leaves the reason
        // and offset in the parser.
        try {
            root = parser.LoadBinary(data);
        } catch (const engine::json::JsonError& e) {
            err << name << ": error: invalid binary JSON: " << e.what() << "\n";
            return 1;
        }
    } else {
        root = parser.Load(data);
        if (!root) {
            err << name << ":" << LineColumn(bytes, parser.ErrorOffset())
                << ": error: invalid JSON: " << parser.ErrorReason() << "\n";
            return 1;
        }
    }

    engine::json::Printer printer(pretty, escape);
    std::string text;
    if (!printer.Append(*root, text)) {
        err << name << ": error: the value cannot be printed\n";
        return 1;
    }
    text.push_back('\n');
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return out ? 0 : 1;
}

}  // namespace app
