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
// Ownership: NodePtr is a counted reference; trees may share subtrees (a shared container
// makes printing fail, as the JSON object model expects). Containers refuse to hold
// themselves (directly or through descendants), so counted references never leak in a cycle.
// Direct edits through AsArray()/AsTable() skip that check: keep them acyclic.
// Counting is atomic, so separate threads may hold and read the same tree; editing a tree
// while another thread reads it is not safe.
//
// Errors: As...() and container operations on the wrong kind raise JsonError; Find and the
// Get...(key, default) lookups never raise.
//
// Memory (docs/json.md has the rules): a parsed document lives in one Arena (nodes, array
// and table storage, keys, strings), freed at once when the last reference from outside it
// goes; a NodePtr to any of its nodes counts on the arena. Trees built in code take their
// nodes from NodePool (per-thread free lists) and free node by node. Strings and keys read
// as Text, a string_view into the tree that converts to std::string.

#include <atomic>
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

/// Counted reference to a node. Converts implicitly from values to new nodes, so
/// `table->Set("n", 3)` stores an INT node.
class NodePtr {
public:
    NodePtr() noexcept = default;
    NodePtr(std::nullptr_t) noexcept {}
    NodePtr(const NodePtr& other) noexcept;
    NodePtr(NodePtr&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    ~NodePtr() {
        if (m_node) Release(m_node);
    }
    NodePtr& operator=(const NodePtr& other) noexcept;
    NodePtr& operator=(NodePtr&& other) noexcept;

    NodePtr(bool b);
    NodePtr(int i);
    NodePtr(unsigned u);
    NodePtr(long i);
    NodePtr(unsigned long u);
    NodePtr(long long i);
    NodePtr(unsigned long long u);
    NodePtr(double d);
    NodePtr(const char* s);
    NodePtr(std::string s);
    NodePtr(std::string_view s);
    /// The list and the table are taken as they are (moved in), not copied.
    NodePtr(List list);
    NodePtr(Table table);
    // A raw pointer would otherwise convert to bool.
    template <class T>
    NodePtr(T*) = delete;

    /// Takes the first reference of a node made with new.
    static NodePtr Adopt(Node* node) noexcept {
        NodePtr p;
        p.m_node = node;
        return p;
    }

    Node* get() const noexcept { return m_node; }
    Node& operator*() const noexcept { return *m_node; }
    Node* operator->() const noexcept { return m_node; }
    explicit operator bool() const noexcept { return m_node != nullptr; }
    void reset() noexcept { *this = NodePtr(); }

    friend bool operator==(const NodePtr& a, const NodePtr& b) { return a.m_node == b.m_node; }

private:
    friend class List;
    friend class Table;
    friend class Parser;

    static void Release(Node* node) noexcept;
    // Container storage holds plain NodePtr words. In a heap container each holds a count.
    // In a document's container a link to the same document counts on the node only (so
    // UseCount still tells shared containers), a node of another tree is held by the arena,
    // and the empty node is not counted.
    static Node* IntoSlot(Arena* owner, NodePtr&& value);
    static void OutOfSlot(Arena* owner, Node* node) noexcept;

    Node* m_node = nullptr;
};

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
        m_data[m_size].m_node = NodePtr::IntoSlot(m_arena, std::move(value));
        ++m_size;
    }
    void clear();
    /// Replaces the element at i (< size()).
    void Assign(size_t i, NodePtr value);
    /// Removes the element at i (< size()), closing the gap.
    void Erase(size_t i);

private:
    friend class Parser;

    void Grow(size_t n);
    void FreeAll() noexcept;

    NodePtr* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_cap = 0;
    Arena* m_arena = nullptr;  // the document's, or null on the heap
};

/// One JSON value. The kinds' classes (EmptyNode ... TableNode) override the tests,
/// conversions and container operations that apply to them; everything else raises
/// JsonError (Conversion for As..., NotSupported for container operations).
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

    static void* operator new(size_t n) { return NodePool::Allocate(n); }
    static void operator delete(void* p, size_t n) noexcept { NodePool::Free(p, n); }

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    virtual Kind GetKind() const { return Kind::NONE; }
    virtual bool IsAny() const { return true; }
    virtual bool IsNull() const { return false; }
    virtual bool IsBool() const { return false; }
    virtual bool IsInt() const { return false; }
    virtual bool IsLong() const { return false; }
    virtual bool IsULong() const { return false; }
    virtual bool IsUInt() const { return false; }
    virtual bool IsNumber() const { return false; }
    virtual bool IsString() const { return false; }
    virtual bool IsArray() const { return false; }
    virtual bool IsTable() const { return false; }
    virtual bool AsBool() const;
    virtual int32_t AsInt() const;
    virtual int64_t AsLong() const;
    virtual uint64_t AsULong() const;
    virtual uint32_t AsUInt() const;
    virtual double AsNumber() const;
    virtual Text AsString() const;
    virtual List& AsArray();
    virtual Table& AsTable();
    virtual void Clear();
    virtual int Count() const;
    /// Element at a position; the empty node when out of range.
    virtual const NodePtr& Get(int index) const;
    /// Appends null elements up to the position first; a negative position raises.
    virtual void Set(int index, NodePtr value);
    /// Member value; the empty node when absent.
    virtual const NodePtr& Get(std::string_view key) const;
    /// Replaces a member in its position, or adds it (taking the most recently freed position).
    virtual void Set(std::string_view key, NodePtr value);
    virtual bool Remove(std::string_view key);
    virtual void Remove(int index);
    /// Plain text of the value ("null", "True", 12, the string itself), not JSON.
    virtual std::string ToString() const { return {}; }

    const List& AsArray() const { return const_cast<Node*>(this)->AsArray(); }
    const Table& AsTable() const { return const_cast<Node*>(this)->AsTable(); }
    const Node& operator[](int index) const { return *Get(index); }
    const Node& operator[](std::string_view key) const { return *Get(key); }

    /// The kind without a virtual call.
    Kind kind() const { return m_kind; }
    bool IsContainer() const { return m_kind == Kind::ARRAY || m_kind == Kind::TABLE; }
    uint32_t UseCount() const { return m_refs.load(std::memory_order_relaxed); }
    /// Made by a parse, in its document's arena.
    bool InArena() const { return m_arena != 0; }
    /// Sizes of the scalar classes by kind (checked where the classes are defined).
    static constexpr size_t kScalarSize[8] = {0, 16, 16, 24, 24, 24, 24, 24};

    /// The one shared empty node, returned for missing positions and keys.
    static const NodePtr& empty();

    static NodePtr NewNull();
    static NodePtr NewBool(bool b);
    static NodePtr NewInt(int32_t i);
    static NodePtr NewUInt(uint32_t u);
    static NodePtr NewLong(int64_t i);
    static NodePtr NewULong(uint64_t i);
    static NodePtr NewNumber(double d);
    static NodePtr NewString(std::string s);
    static NodePtr NewArray();
    static NodePtr NewArray(std::initializer_list<NodePtr> items);
    static NodePtr NewTable();

    // Engine conveniences. None of these raise for a wrong kind.

    /// Appends to an array; raises NotSupported on other kinds.
    void Add(NodePtr value);
    /// The member's node, or null when this is not a table or the key is absent.
    const Node* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    bool GetBool(std::string_view key, bool def) const;
    int32_t GetInt(std::string_view key, int32_t def) const;
    int64_t GetLong(std::string_view key, int64_t def) const;
    double GetNumber(std::string_view key, double def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;

protected:
    explicit Node(Kind kind) : m_kind(kind) {}

    [[noreturn]] void ConversionError(const char* target) const;
    [[noreturn]] void NotSupported(const char* operation) const;
    /// Raises when storing `value` in this container would make it reach itself.
    void CheckNoCycle(const NodePtr& value) const;

private:
    friend class NodePtr;
    friend class EmptyNode;
    friend class Parser;

    static void Destroy(Node* node) noexcept;

    mutable std::atomic<uint32_t> m_refs{1};
    Kind m_kind;
    uint8_t m_arena = 0;  // in a document: log2 of its chunk's size (see Arena::Of)
};

inline NodePtr::NodePtr(const NodePtr& other) noexcept : m_node(other.m_node) {
    if (m_node) {
        m_node->m_refs.fetch_add(1, std::memory_order_relaxed);
        if (m_node->m_arena) Arena::Of(m_node, m_node->m_arena)->AddRef();
    }
}

inline NodePtr& NodePtr::operator=(const NodePtr& other) noexcept {
    NodePtr copy(other);
    std::swap(m_node, copy.m_node);
    return *this;
}

inline NodePtr& NodePtr::operator=(NodePtr&& other) noexcept {
    NodePtr moved(std::move(other));
    std::swap(m_node, moved.m_node);
    return *this;
}

inline void NodePtr::Release(Node* node) noexcept {
    if (node->m_arena) {  // the document goes with its last outside reference
        node->m_refs.fetch_sub(1, std::memory_order_relaxed);
        Arena::Of(node, node->m_arena)->Release();
        return;
    }
    // A count of one means we hold the only reference: no one else can add one.
    if (node->m_refs.load(std::memory_order_acquire) == 1 ||
        node->m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Numbers, booleans and null have nothing to destroy: their memory goes back at once.
        const auto k = static_cast<size_t>(node->m_kind);
        if (k >= 1 && k <= 7)
            NodePool::Free(node, Node::kScalarSize[k]);
        else
            Node::Destroy(node);
    }
}

/// Kind name for messages ("INT", "TABLE").
const char* KindName(Node::Kind kind);

}  // namespace engine::json
