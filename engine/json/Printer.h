#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/json/Node.h"
#include "engine/json/Table.h"

namespace engine::json {

/// Writes node trees as JSON text: compact, or pretty (one element or member per line,
/// indented with tabs). With `escape`, every character from U+0080 up is written as \uXXXX
/// (two escapes for a character beyond U+FFFF). Doubles use at most 15 significant digits.
/// Printing fails (no text) when the tree holds the empty node or meets a container twice.
/// One printer serves one caller at a time; it keeps its buffers between calls.
class Printer {
public:
    Printer() : Printer(false, false) {}
    explicit Printer(bool pretty) : Printer(pretty, false) {}
    Printer(bool pretty, bool escape) : m_pretty(pretty), m_escape(escape) {}

    std::optional<std::string> String(const Node& node);
    std::optional<std::string> String(const NodePtr& node);
    std::optional<std::vector<uint8_t>> Bytes(const Node& node);
    /// Appends the text to `out`; false, with `out` unchanged, when printing fails.
    bool Append(const Node& node, std::string& out);

    /// A double as the printer writes it: 0.1, 1E+20, 0.333333333333333, NaN, -Infinity.
    static std::string NumberText(double d);

private:
    // An open container: the slots left to write (NodePtr of an array, Table::Entry of a
    // table; a table's freed slots are skipped as they are met).
    struct Frame {
        const void* at;
        const void* end;
        bool table;
        bool first;
        bool paddedKeys;  // a document's table: keys may be read as whole 16-byte words
    };

    bool Write(const Node& root);
    template <bool escape>
    bool WalkCompact(const Node& root);
    bool WalkPretty(const Node& root);
    bool Open(const Node& node, bool remember);
    void WriteScalar(const Node& node);
    static char* PutScalar(char* out, const Node& node);
    template <bool escape>
    bool PutValue(char*& out, char*& limit, const Node& value);
    char* Room(char* out, char*& limit, size_t n);
    void WriteString(std::string_view s);
    void NewLine(size_t depth);
    void Separate(bool& first);
    char* Reserve(size_t n) {
        if (m_cap - m_size < n) Grow(n);
        return m_buf.get() + m_size;
    }
    void Grow(size_t n);

    bool m_pretty;
    bool m_escape;
    std::unique_ptr<char[]> m_buf;
    size_t m_size = 0;
    size_t m_cap = 0;
    std::vector<Frame> m_stack;
    std::unordered_set<uint64_t> m_written;  // bodies of containers held in more than one place
};

}  // namespace engine::json
