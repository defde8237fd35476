#pragma once

// JSON values of the engine and the game: scenes, templates, graphs, timelines and settings
// are read into these trees, and every JSON text the program writes comes from Printer.
//
// Quick reference for engine code:
//
//   Parser parser;                                  // reusable, one caller at a time
//   NodePtr root = parser.Load(text);               // null when the text is not JSON
//   if (!root) { ... parser.ErrorOffset(), parser.ErrorReason() ... }
//
//   int hp = root->GetInt("hp", 100);               // typed lookups with a default: never
//   std::string name = root->GetString("name", ""); // raise; the default is used when the
//   const Node* pos = root->Find("pos");            // key is absent or the kind does not fit
//   for (const auto& [key, value] : root->AsTable()) ...   // members in table order
//   for (const NodePtr& item : pos->AsArray()) ...
//
//   NodePtr t = Node::NewTable();                   // building: values convert implicitly
//   t->Set("name", "hero");                         // (bool, integers, double, text)
//   t->Set("pos", Node::NewArray({1, 2}));
//   t->Get("pos")->Add(3.5);
//   std::string line = Printer().String(*t).value();   // {"name":"hero","pos":[1,2,3.5]}
//
// Values: a Node is a 16-byte tagged slot. Numbers, booleans and null live in the slot; a
// string points at its text (in its document, or in a counted block when made in code); an
// array or a table points at a counted body holding its elements or members, which are
// slots again, stored inline. NodePtr is the same slot with pointer syntax, so containers
// hand out references to their slots: a `Node*` or `const NodePtr&` taken from a container
// is valid while the container holds that value and is not grown or edited.
//
// Ownership: copying a string or a container counts on its body (or its document); trees may
// share subtrees (a shared container makes printing fail, as the JSON object model
// expects). Containers refuse to hold themselves (directly or through descendants), so
// counted references never leak in a cycle. Direct edits through AsArray()/AsTable() skip
// that check: keep them acyclic. Counting is atomic, so separate threads may hold and read
// the same tree; editing a tree while another thread reads it is not safe.
//
// Errors: As...() and container operations on the wrong kind raise JsonError; Find and the
// Get...(key, default) lookups never raise.
//
// Memory (docs/json.md has the rules): a parsed document lives in one Arena (container
// bodies, their slots, keys, strings), freed at once when the last reference from outside it
// goes; a NodePtr to any of its strings or containers counts on the arena. Trees built in
// code take their bodies and texts from NodePool (per-thread free lists) and free them one
// by one. Strings and keys read as Text, a string_view into the tree that converts to
// std::string.

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/Arena.h"
#include "engine/json/JsonError.h"
#include "engine/json/NodePool.h"

namespace engine::json {

class Node;
class NodePtr;
class Table;
class List;

/// Text of a string or a key: a view of memory owned by its tree, valid while the tree holds
/// the value. Converts to std::string where one is wanted.
class Text : public std::string_view {
public:
    constexpr Text() noexcept = default;
    constexpr Text(std::string_view s) noexcept : std::string_view(s) {}
    constexpr Text(const char* p, size_t n) noexcept : std::string_view(p, n) {}
    operator std::string() const { return std::string(data(), size()); }
};

inline std::string operator+(const std::string& a, Text b) {
    std::string r;
    r.reserve(a.size() + b.size());
    r.append(a).append(b);
    return r;
}
inline std::string operator+(std::string&& a, Text b) {
    a.append(b);
    return std::move(a);
}
inline std::string operator+(Text a, const std::string& b) {
    std::string r(a);
    r.append(b);
    return r;
}
inline std::string operator+(const char* a, Text b) {
    std::string r(a);
    r.append(b);
    return r;
}
inline std::string operator+(Text a, const char* b) {
    std::string r(a);
    r.append(b);
    return r;
}

struct ArrayBody;
struct TableBody;

/// The head of the counted body of a string made in code: its text follows.
struct StringBody {
    std::atomic<uint32_t> refs;
    uint32_t size;
};

/// The head of an array's or a table's body. In a document the count is of the places that
/// hold the container (so UseCount tells shared ones); the document's memory is counted on
/// its arena, which the list or the table names.
struct BodyHead {
    std::atomic<uint32_t> refs{1};
    uint32_t spare = 0;
};

/// One JSON value, as a 16-byte slot. Conversions and container operations on a kind they
/// do not apply to raise JsonError (Conversion for As..., NotSupported for container
/// operations).
class Node {
public:
    enum class Kind : uint8_t {
        NONE = 0,
        NULL_ = 1,  // NULL is a macro in C++
        BOOLEAN = 2,
        INT = 3,
        UINT = 4,
        DOUBLE = 5,
        LONG = 6,
        ULONG = 7,
        STRING = 8,
        ARRAY = 9,
        TABLE = 10,
    };
    using List = json::List;

    /// A copy shares a string's text and a container's body, counting on them.
    Node(const Node& other) noexcept : m_raw(other.m_raw) {
        if (m_raw.flags) AddRef(m_raw);
    }
    Node(Node&& other) noexcept : m_raw(std::exchange(other.m_raw, Raw{})) {}
    ~Node() {
        if (m_raw.flags) Release(m_raw);
    }

    Kind GetKind() const { return m_raw.kind; }
    bool IsAny() const { return m_raw.kind != Kind::NONE; }
    bool IsNull() const { return m_raw.kind == Kind::NULL_; }
    bool IsBool() const { return m_raw.kind == Kind::BOOLEAN; }
    /// INT, DOUBLE, and UINT up to 2147483647.
    bool IsInt() const {
        return m_raw.kind == Kind::INT || m_raw.kind == Kind::DOUBLE ||
               (m_raw.kind == Kind::UINT && U() <= 2147483647u);
    }
    /// Every number but ULONG.
    bool IsLong() const { return IsNumber() && m_raw.kind != Kind::ULONG; }
    bool IsULong() const { return m_raw.kind == Kind::ULONG; }
    /// UINT, and INT from 0 up.
    bool IsUInt() const {
        return m_raw.kind == Kind::UINT || (m_raw.kind == Kind::INT && I() >= 0);
    }
    bool IsNumber() const { return m_raw.kind >= Kind::INT && m_raw.kind <= Kind::ULONG; }
    bool IsString() const { return m_raw.kind == Kind::STRING; }
    bool IsArray() const { return m_raw.kind == Kind::ARRAY; }
    bool IsTable() const { return m_raw.kind == Kind::TABLE; }

    bool AsBool() const {
        if (m_raw.kind != Kind::BOOLEAN) ConversionError("BOOLEAN");
        return m_raw.bits != 0;
    }
    /// A DOUBLE truncates toward zero, saturating at the ends of the range (NaN gives 0).
    int32_t AsInt() const {
        if (m_raw.kind == Kind::INT) return I();
        return AsIntSlow();
    }
    int64_t AsLong() const;
    uint64_t AsULong() const;
    uint32_t AsUInt() const;
    double AsNumber() const {
        if (m_raw.kind == Kind::DOUBLE) return D();
        return AsNumberSlow();
    }
    Text AsString() const {
        if (m_raw.kind != Kind::STRING) ConversionError("STRING");
        return Text(reinterpret_cast<const char*>(m_raw.bits), m_raw.size);
    }
    List& AsArray() {
        if (m_raw.kind != Kind::ARRAY) ConversionError("ARRAY");
        return *reinterpret_cast<List*>(m_raw.bits + sizeof(BodyHead));
    }
    Table& AsTable() {
        if (m_raw.kind != Kind::TABLE) ConversionError("TABLE");
        return *reinterpret_cast<Table*>(m_raw.bits + sizeof(BodyHead));
    }
    const List& AsArray() const { return const_cast<Node*>(this)->AsArray(); }
    const Table& AsTable() const { return const_cast<Node*>(this)->AsTable(); }
    void Clear();
    int Count() const;
    /// Element at a position; the empty node when out of range.
    const NodePtr& Get(int index) const;
    /// Appends null elements up to the position first; a negative position raises.
    void Set(int index, NodePtr value);
    /// Member value; the empty node when absent.
    const NodePtr& Get(std::string_view key) const;
    /// Replaces a member in its position, or adds it (taking the most recently freed position).
    void Set(std::string_view key, NodePtr value);
    bool Remove(std::string_view key);
    /// Closes the gap; positions at or past the end are ignored, negative ones raise.
    void Remove(int index);
    /// Plain text of the value ("null", "True", 12, the string itself), not JSON.
    std::string ToString() const;

    const Node& operator[](int index) const;
    const Node& operator[](std::string_view key) const;

    Kind kind() const { return m_raw.kind; }
    bool IsContainer() const { return m_raw.kind == Kind::ARRAY || m_raw.kind == Kind::TABLE; }
    /// Places that hold a container or a string made in code; 1 for other values.
    uint32_t UseCount() const;
    /// A string or a container of a parsed document.
    bool InArena() const { return ArenaOf(m_raw) != nullptr; }

    /// The one shared empty node, returned for missing positions and keys.
    static const NodePtr& empty();

    static NodePtr NewNull();
    static NodePtr NewBool(bool b);
    static NodePtr NewInt(int32_t i);
    static NodePtr NewUInt(uint32_t u);
    static NodePtr NewLong(int64_t i);
    static NodePtr NewULong(uint64_t i);
    static NodePtr NewNumber(double d);
    static NodePtr NewString(std::string_view s);
    static NodePtr NewArray();
    static NodePtr NewArray(std::initializer_list<NodePtr> items);
    static NodePtr NewTable();

    // Engine conveniences. None of these raise for a wrong kind.

    /// Appends to an array; raises NotSupported on other kinds.
    void Add(NodePtr value);
    /// The member's value, or null when this is not a table or the key is absent.
    const Node* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    bool GetBool(std::string_view key, bool def) const;
    int32_t GetInt(std::string_view key, int32_t def) const;
    int64_t GetLong(std::string_view key, int64_t def) const;
    double GetNumber(std::string_view key, double def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;

protected:
    // The slot: a payload (number, text or body address), a text's length, the kind, how it
    // is counted, and whether it holds a value at all (the empty node does; a null NodePtr
    // and a freed table position do not).
    struct Raw {
        uint64_t bits = 0;
        uint32_t size = 0;
        Kind kind = Kind::NONE;
        uint8_t flags = 0;
        uint8_t set = 0;
        uint8_t spare = 0;
    };
    // flags: 0 for values with nothing to count. A string of a document holds log2 of its
    // chunk's size (the chunk's first word names the arena), or kBigText when its arena's
    // address is stored just before the text; a string made in code and every container
    // have kCounted.
    static constexpr uint8_t kShiftMask = 0x3F;
    static constexpr uint8_t kBigText = 0x40;
    static constexpr uint8_t kCounted = 0x80;

    Node() noexcept = default;
    explicit Node(const Raw& raw) noexcept : m_raw(raw) {}
    Node& operator=(const Node& other) noexcept {
        Node copy(other);
        std::swap(m_raw, copy.m_raw);
        return *this;
    }
    Node& operator=(Node&& other) noexcept {
        Node moved(std::move(other));
        std::swap(m_raw, moved.m_raw);
        return *this;
    }

    static Raw Scalar(Kind kind, uint64_t bits) { return Raw{bits, 0, kind, 0, 1, 0}; }

    Raw m_raw;

private:
    friend class NodePtr;
    friend class json::List;
    friend class Table;
    friend class Parser;
    friend class Printer;
    friend class Arena;

    int32_t I() const { return static_cast<int32_t>(static_cast<uint32_t>(m_raw.bits)); }
    uint32_t U() const { return static_cast<uint32_t>(m_raw.bits); }
    double D() const { return std::bit_cast<double>(m_raw.bits); }
    BodyHead* Head() const { return reinterpret_cast<BodyHead*>(m_raw.bits); }
    /// The document of a container, or null on the heap.
    static Arena* BodyArena(const Raw& raw) noexcept;

    [[noreturn]] void ConversionError(const char* target) const;
    [[noreturn]] void NotSupported(const char* operation) const;
    int32_t AsIntSlow() const;
    double AsNumberSlow() const;
    /// Raises when storing `value` in this container would make it reach itself.
    void CheckNoCycle(const Node& value) const;

    static void AddRef(const Raw& raw) noexcept;
    static void Release(const Raw& raw) noexcept;
    /// The document a string or a container belongs to, or null.
    static Arena* ArenaOf(const Raw& raw) noexcept;
    /// Frees a container's body made in code (its count has reached zero).
    static void Destroy(const Raw& raw) noexcept;

    // Container storage holds slots. In a heap container each holds its own count. In a
    // document's container a string of the same document counts on nothing, a container
    // of it on its body only (so UseCount still tells shared containers), and a value of
    // another tree is held by the arena until it is taken out again.
    static void IntoSlot(Arena* owner, Node& slot, Node&& value) noexcept {
        slot.m_raw = std::exchange(value.m_raw, Raw{});
        if (owner && slot.m_raw.flags) IntoDocument(owner, slot.m_raw);
    }
    static void IntoDocument(Arena* owner, const Raw& raw) noexcept;
    /// Gives up what a slot that held `raw` counted (the slot itself is already reused).
    static void OutOfSlot(Arena* owner, const Raw& raw) noexcept;
};

/// A Node with pointer syntax: `p->GetInt("hp", 0)`, `*p`, `if (p)`. It converts implicitly
/// from values, so `table->Set("n", 3)` stores an INT. A null NodePtr holds no value.
class NodePtr : public Node {
public:
    NodePtr() noexcept = default;
    NodePtr(std::nullptr_t) noexcept {}
    NodePtr(const NodePtr& other) noexcept = default;
    NodePtr(NodePtr&& other) noexcept = default;
    NodePtr(const Node& value) noexcept : Node(value) {}
    NodePtr& operator=(const NodePtr& other) noexcept {
        Node::operator=(other);
        return *this;
    }
    NodePtr& operator=(NodePtr&& other) noexcept {
        Node::operator=(std::move(other));
        return *this;
    }
    ~NodePtr() = default;

    NodePtr(bool b) noexcept : Node(Scalar(Kind::BOOLEAN, b ? 1 : 0)) {}
    NodePtr(int i) noexcept : Node(Scalar(Kind::INT, static_cast<uint32_t>(i))) {}
    NodePtr(unsigned u) noexcept : Node(Scalar(Kind::UINT, u)) {}
    NodePtr(long i) noexcept : Node(Scalar(Kind::LONG, static_cast<uint64_t>(i))) {}
    NodePtr(unsigned long u) noexcept : Node(Scalar(Kind::ULONG, u)) {}
    NodePtr(long long i) noexcept : Node(Scalar(Kind::LONG, static_cast<uint64_t>(i))) {}
    NodePtr(unsigned long long u) noexcept : Node(Scalar(Kind::ULONG, u)) {}
    NodePtr(double d) noexcept : Node(Scalar(Kind::DOUBLE, std::bit_cast<uint64_t>(d))) {}
    NodePtr(const char* s);
    NodePtr(const std::string& s) : NodePtr(std::string_view(s)) {}
    NodePtr(std::string_view s);
    /// The list and the table are taken as they are (moved in), not copied.
    NodePtr(List list);
    NodePtr(Table table);
    // A raw pointer would otherwise convert to bool.
    template <class T>
    NodePtr(T*) = delete;

    Node* get() const noexcept { return m_raw.set ? const_cast<NodePtr*>(this) : nullptr; }
    Node& operator*() const noexcept { return const_cast<NodePtr&>(*this); }
    Node* operator->() const noexcept { return const_cast<NodePtr*>(this); }
    explicit operator bool() const noexcept { return m_raw.set != 0; }
    void reset() noexcept { *this = NodePtr(); }

    /// The same value: one container, one text, or equal scalars of one kind.
    friend bool operator==(const NodePtr& a, const NodePtr& b) {
        return a.m_raw.bits == b.m_raw.bits && a.m_raw.size == b.m_raw.size &&
               a.m_raw.kind == b.m_raw.kind && a.m_raw.set == b.m_raw.set;
    }

private:
    friend class Node;
    friend class Parser;
    explicit NodePtr(const Raw& raw) noexcept : Node(raw) {}
};

static_assert(sizeof(Node) == 16 && sizeof(NodePtr) == 16);

/// The elements of an array: read like a vector; changed through push_back and the array's
/// own operations, which keep the counts right.
class List {
public:
    List() noexcept = default;
    List(List&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_cap(std::exchange(other.m_cap, 0)),
          m_arena(other.m_arena) {}
    // A container's list stays where it is: moving another in could leave heap storage in a
    // document (or document storage on the heap).
    List& operator=(List&&) = delete;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() {
        if (!m_arena && m_data) FreeAll();
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const NodePtr* data() const { return m_data; }
    const NodePtr* begin() const { return m_data; }
    const NodePtr* end() const { return m_data + m_size; }
    const NodePtr& operator[](size_t i) const { return m_data[i]; }
    const NodePtr& front() const { return m_data[0]; }
    const NodePtr& back() const { return m_data[m_size - 1]; }
    /// The storage of a parsed document's array.
    bool InArena() const { return m_arena != nullptr; }

    void reserve(size_t n) {
        if (n > m_cap) Grow(n);
    }
    void push_back(NodePtr value) {
        if (m_size == m_cap) Grow(m_cap ? size_t{m_cap} * 2 : 4);
        Node::IntoSlot(m_arena, m_data[m_size], std::move(value));
        ++m_size;
    }
    void clear();
    /// Replaces the element at i (< size()).
    void Assign(size_t i, NodePtr value);
    /// Removes the element at i (< size()), closing the gap.
    void Erase(size_t i);

private:
    friend class Parser;
    friend class Node;

    void Grow(size_t n);
    void FreeAll() noexcept;

    NodePtr* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_cap = 0;
    Arena* m_arena = nullptr;  // the document's, or null on the heap
};

/// An array's counted body.
struct ArrayBody {
    static void* operator new(size_t n) { return NodePool::Allocate(n); }
    static void operator delete(void* p, size_t n) noexcept { NodePool::Free(p, n); }
    BodyHead head;
    List list;
};
static_assert(offsetof(ArrayBody, list) == sizeof(BodyHead));

/// Kind name for messages ("INT", "TABLE").
const char* KindName(Node::Kind kind);

}  // namespace engine::json
