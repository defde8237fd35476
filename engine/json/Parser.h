#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Node.h"
#include "engine/json/Table.h"

namespace engine::json {

/// Reads JSON text (RFC 8259 plus /* block comments */) and the tagged binary form into
/// node trees. Text that is not JSON gives no node; ErrorOffset/ErrorReason then say where
/// and why (for tools: the game itself only looks at the result). Binary input that is
/// malformed raises JsonError. One parser serves one caller at a time; it keeps its buffers
/// between calls, so reuse it.
class Parser {
public:
    /// Tag byte of each value in the binary form.
    enum TYPE_FLAG : uint8_t {
        TYPE_INT8 = 0,
        TYPE_UINT8 = 1,
        TYPE_INT16 = 2,
        TYPE_UINT16 = 3,
        TYPE_INT32 = 4,
        TYPE_UINT32 = 5,
        TYPE_INT64 = 6,
        TYPE_UINT64 = 7,
        TYPE_FLOAT = 8,  // never accepted
        TYPE_DOUBLE = 9,
        TYPE_TRUE = 10,
        TYPE_FALSE = 11,
        TYPE_NULL = 12,
        TYPE_STRING = 13,
        TYPE_ARRAY = 14,
        TYPE_TABLE = 15,
    };

    Parser();

    /// Parses the text; null when it is not JSON.
    NodePtr Load(std::string_view input);
    NodePtr Load(std::span<const uint8_t> input);
    /// Reads one binary value from the start of the input (later bytes are ignored).
    NodePtr LoadBinary(std::span<const uint8_t> input);
    /// Reads a binary delta and merges it into `root`: a table delta adds, replaces and (with
    /// null values) removes members, merging nested tables; any other delta is returned as
    /// the new value. Raises when a table delta meets a root that is not a table; members
    /// merged before that stay merged.
    NodePtr LoadBinary(std::span<const uint8_t> input, NodePtr root);

    /// Byte offset and reason of the last failed text parse.
    size_t ErrorOffset() const { return m_errorOffset; }
    const char* ErrorReason() const { return m_errorReason; }

private:
    struct Frame {
        bool table;
        size_t start;  // first element in m_items or member in m_members
    };
    struct BinaryFrame {
        List* list;    // the array being filled, or null
        Table* table;  // else the table
        int32_t left;
    };
    using Slot = Node::Raw;  // a value of the document: its own links are not counted

    struct Member {
        Text key;
        Slot value;  // pending while it is being read
    };
    struct DupSlot {
        uint32_t stamp;  // the table it belongs to; older stamps are free
        uint32_t index;  // the member's entry
    };

    bool Run(Slot& root);

    bool SkipSpace(const uint8_t*& p);
    bool SkipSpaceSlow(const uint8_t*& p);
    bool ShortString(const uint8_t*& p, Text& out);
    bool ParseString(const uint8_t*& p, Text& out);
    /// The number's slot, or a null slot (after Fail) when the text is no number.
    Slot ParseNumber(const uint8_t*& p);
    bool Fail(const uint8_t* at, const char* reason);
    /// A string slot for text kept in the arena.
    Slot StringSlot(Text text) const;
    static Slot Double(double d) {
        return Node::Scalar(Node::Kind::DOUBLE, std::bit_cast<uint64_t>(d));
    }
    /// A copy of the text in the document's arena (invalid UTF-8 replaced).
    Text Keep(const char* text, size_t n, bool high);
    /// The array of the elements from `start` on, and the table of the members.
    Slot NewList(size_t start);
    Slot NewTable(size_t start);

    NodePtr ReadValue();
    uint8_t ReadByte();
    const uint8_t* ReadBytes(size_t n);
    std::string ReadString();

    // Text.
    const uint8_t* m_begin = nullptr;
    const uint8_t* m_end = nullptr;
    Arena* m_arena = nullptr;  // the document being read
    std::vector<Frame> m_stack;
    std::vector<Slot> m_items;      // elements of the open arrays
    std::vector<Member> m_members;  // members of the open tables
    std::string m_buffer;           // the current string when it has escapes
    uint32_t m_gap = 1;             // length of the last run of blanks, from 1 to 31
    // Keys of a large table being closed, to find one given twice; kept between parses.
    std::vector<DupSlot> m_dupSlots;
    uint32_t m_dupStamp = 0;
    size_t m_errorOffset = 0;
    const char* m_errorReason = "";

    // Binary.
    std::span<const uint8_t> m_binary;
    size_t m_pos = 0;
    std::vector<BinaryFrame> m_binaryStack;
};

}  // namespace engine::json
