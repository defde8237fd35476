#include "engine/json/Node.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine/json/ArrayNode.h"
#include "engine/json/BoolNode.h"
#include "engine/json/EmptyNode.h"
#include "engine/json/IntNode.h"
#include "engine/json/LongNode.h"
#include "engine/json/NullNode.h"
#include "engine/json/NumberNode.h"
#include "engine/json/Printer.h"
#include "engine/json/StringNode.h"
#include "engine/json/TableNode.h"
#include "engine/json/UIntNode.h"
#include "engine/json/ULongNode.h"

namespace engine::json {

const char* KindName(Node::Kind kind) {
    static constexpr const char* kNames[] = {"NONE", "NULL",  "BOOLEAN", "INT",   "UINT", "DOUBLE",
                                             "LONG", "ULONG", "STRING",  "ARRAY", "TABLE"};
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : "?";
}

// ---- counted references ----

NodePtr::NodePtr(bool b) : m_node(new BoolNode(b)) {}
NodePtr::NodePtr(int i) : m_node(new IntNode(i)) {}
NodePtr::NodePtr(unsigned u) : m_node(new UIntNode(u)) {}
NodePtr::NodePtr(long i) : m_node(new LongNode(i)) {}
NodePtr::NodePtr(unsigned long u) : m_node(new ULongNode(u)) {}
NodePtr::NodePtr(long long i) : m_node(new LongNode(i)) {}
NodePtr::NodePtr(unsigned long long u) : m_node(new ULongNode(u)) {}
NodePtr::NodePtr(double d) : m_node(new NumberNode(d)) {}
NodePtr::NodePtr(const char* s) : m_node(s ? new StringNode(s) : nullptr) {}
NodePtr::NodePtr(std::string s) : m_node(new StringNode(std::move(s))) {}
NodePtr::NodePtr(std::string_view s) : m_node(new StringNode(std::string(s))) {}
// A list or table moved out of a document holds the document's links uncounted: a node of
// its own takes counted copies instead.
NodePtr::NodePtr(Node::List list) {
    if (list.InArena()) {
        Node::List own;
        own.reserve(list.size());
        for (const NodePtr& item : list)
            own.push_back(item);
        m_node = new ArrayNode(std::move(own));
    } else {
        m_node = new ArrayNode(std::move(list));
    }
}
NodePtr::NodePtr(Table table) {
    if (table.InArena()) {
        Table own;
        for (const auto& [key, value] : table)
            own.Set(key, value);
        m_node = new TableNode(std::move(own));
    } else {
        m_node = new TableNode(std::move(table));
    }
}

static_assert(Node::kScalarSize[1] == sizeof(NullNode));
static_assert(Node::kScalarSize[2] == sizeof(BoolNode));
static_assert(Node::kScalarSize[3] == sizeof(IntNode));
static_assert(Node::kScalarSize[4] == sizeof(UIntNode));
static_assert(Node::kScalarSize[5] == sizeof(NumberNode));
static_assert(Node::kScalarSize[6] == sizeof(LongNode));
static_assert(Node::kScalarSize[7] == sizeof(ULongNode));

Node* NodePtr::IntoSlot(Arena* owner, NodePtr&& value) {
    Node* n = value.m_node;
    if (!owner || !n) {
        value.m_node = nullptr;
        return n;
    }
    if (n->m_arena && Arena::Of(n, n->m_arena) == owner) {
        value.m_node = nullptr;
        owner->Forget();  // the container holding it is reached from outside: never the last
        return n;
    }
    if (n->m_kind == Node::Kind::NONE) return n;  // the empty node lives for ever
    owner->Hold(n);
    value.m_node = nullptr;
    return n;
}

void NodePtr::OutOfSlot(Arena* owner, Node* n) noexcept {
    if (!n) return;
    if (!owner) {
        Release(n);
    } else if (n->m_arena && Arena::Of(n, n->m_arena) == owner) {
        n->m_refs.fetch_sub(1, std::memory_order_relaxed);
    } else if (n->m_kind != Node::Kind::NONE) {
        owner->Unhold(n);
    }
}

// ---- lists ----

void List::Grow(size_t n) {
    NodePtr* fresh;
    if (m_arena) {
        fresh = static_cast<NodePtr*>(m_arena->AllocateLocked(n * sizeof(NodePtr)));
    } else {
        fresh = static_cast<NodePtr*>(NodePool::Allocate(n * sizeof(NodePtr)));
    }
    // The words move as they are: counts stay with them.
    if (m_size) std::memcpy(static_cast<void*>(fresh), m_data, m_size * sizeof(NodePtr));
    if (!m_arena && m_data) NodePool::Free(m_data, m_cap * sizeof(NodePtr));
    m_data = fresh;
    m_cap = static_cast<uint32_t>(n);
}

// Children live apart in memory: ask for a few ahead while releasing this one.
void List::FreeAll() noexcept {
    constexpr size_t kAhead = 6;
    const size_t n = m_size;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(m_data[i + kAhead].m_node, 1);
        if (Node* c = m_data[i].m_node) NodePtr::Release(c);
    }
    NodePool::Free(m_data, m_cap * sizeof(NodePtr));
    m_data = nullptr;
    m_size = m_cap = 0;
}

void List::clear() {
    if (!m_arena) {
        if (m_data) FreeAll();
        return;
    }
    const size_t n = m_size;
    m_size = 0;
    for (size_t i = 0; i < n; ++i)
        NodePtr::OutOfSlot(m_arena, std::exchange(m_data[i].m_node, nullptr));
}

void List::Assign(size_t i, NodePtr value) {
    Node* old = m_data[i].m_node;
    m_data[i].m_node = NodePtr::IntoSlot(m_arena, std::move(value));
    NodePtr::OutOfSlot(m_arena, old);  // after the list is consistent again
}

void List::Erase(size_t i) {
    Node* old = m_data[i].m_node;
    std::memmove(static_cast<void*>(m_data + i), m_data + i + 1,
                 (m_size - i - 1) * sizeof(NodePtr));
    --m_size;
    m_data[m_size].m_node = nullptr;
    NodePtr::OutOfSlot(m_arena, old);
}

// Scalars other than strings never get here (NodePtr frees them at once).
void Node::Destroy(Node* node) noexcept {
    if (!node->IsContainer()) {
        delete node;
        return;
    }
    // Containers free their children by recursion down to a fixed depth and through this
    // list below it, so a tree nested a million deep is freed without exhausting the stack.
    struct Drain {
        std::vector<Node*> pending;
        int depth = 0;
    };
    __attribute__((tls_model("initial-exec"))) thread_local Drain drain;
    constexpr int kMaxDepth = 64;
    if (drain.depth >= kMaxDepth) {
        drain.pending.push_back(node);
        return;
    }
    ++drain.depth;
    delete node;
    if (drain.depth == 1) {
        while (!drain.pending.empty()) {
            Node* next = drain.pending.back();
            drain.pending.pop_back();
            delete next;
        }
    }
    --drain.depth;
}

// ---- base behaviour: every conversion and container operation raises ----

void Node::ConversionError(const char* target) const {
    throw JsonError(JsonError::Code::Conversion,
                    std::string("cannot convert ") + KindName(m_kind) + " to " + target);
}

void Node::NotSupported(const char* operation) const {
    throw JsonError(JsonError::Code::NotSupported,
                    std::string(operation) + " is not supported on " + KindName(m_kind));
}

bool Node::AsBool() const {
    ConversionError("BOOLEAN");
}
int32_t Node::AsInt() const {
    ConversionError("INT");
}
int64_t Node::AsLong() const {
    ConversionError("LONG");
}
uint64_t Node::AsULong() const {
    ConversionError("ULONG");
}
uint32_t Node::AsUInt() const {
    ConversionError("UINT");
}
double Node::AsNumber() const {
    ConversionError("DOUBLE");
}
Text Node::AsString() const {
    ConversionError("STRING");
}
Node::List& Node::AsArray() {
    ConversionError("ARRAY");
}
Table& Node::AsTable() {
    ConversionError("TABLE");
}
void Node::Clear() {
    NotSupported("Clear");
}
int Node::Count() const {
    NotSupported("Count");
}
const NodePtr& Node::Get(int) const {
    NotSupported("get by position");
}
void Node::Set(int, NodePtr) {
    NotSupported("set by position");
}
const NodePtr& Node::Get(std::string_view) const {
    NotSupported("get by key");
}
void Node::Set(std::string_view, NodePtr) {
    NotSupported("set by key");
}
bool Node::Remove(std::string_view) {
    NotSupported("remove by key");
}
void Node::Remove(int) {
    NotSupported("remove by position");
}

void Node::CheckNoCycle(const NodePtr& value) const {
    if (!value || !value->IsContainer()) return;
    // Walk the containers below `value`. Only a container held in two places can be met
    // twice, so only those are remembered.
    std::vector<const Node*> stack{value.get()};
    std::unordered_set<const Node*> seen;
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n == this)
            throw JsonError(JsonError::Code::NotSupported, "a container cannot hold itself");
        if (n->UseCount() > 1 && !seen.insert(n).second) continue;
        if (n->m_kind == Kind::ARRAY) {
            for (const NodePtr& c : static_cast<const ArrayNode*>(n)->list)
                if (c->IsContainer()) stack.push_back(c.get());
        } else {
            for (const auto& [key, c] : static_cast<const TableNode*>(n)->table)
                if (c->IsContainer()) stack.push_back(c.get());
        }
    }
}

// ---- factories ----

const NodePtr& Node::empty() {
    static const NodePtr kEmpty = NodePtr::Adopt(new EmptyNode());
    return kEmpty;
}

NodePtr Node::NewNull() {
    return NodePtr::Adopt(new NullNode());
}
NodePtr Node::NewBool(bool b) {
    return NodePtr::Adopt(new BoolNode(b));
}
NodePtr Node::NewInt(int32_t i) {
    return NodePtr::Adopt(new IntNode(i));
}
NodePtr Node::NewUInt(uint32_t u) {
    return NodePtr::Adopt(new UIntNode(u));
}
NodePtr Node::NewLong(int64_t i) {
    return NodePtr::Adopt(new LongNode(i));
}
NodePtr Node::NewULong(uint64_t i) {
    return NodePtr::Adopt(new ULongNode(i));
}
NodePtr Node::NewNumber(double d) {
    return NodePtr::Adopt(new NumberNode(d));
}
NodePtr Node::NewString(std::string s) {
    return NodePtr::Adopt(new StringNode(std::move(s)));
}
NodePtr Node::NewArray() {
    return NodePtr::Adopt(new ArrayNode());
}
NodePtr Node::NewTable() {
    return NodePtr::Adopt(new TableNode());
}

NodePtr Node::NewArray(std::initializer_list<NodePtr> items) {
    NodePtr a = NewArray();
    for (const NodePtr& item : items)
        a->Add(item);
    return a;
}

// ---- conveniences ----

void Node::Add(NodePtr value) {
    if (m_kind != Kind::ARRAY) NotSupported("Add");
    CheckNoCycle(value);
    static_cast<ArrayNode*>(this)->list.push_back(value ? std::move(value) : NodePtr(empty()));
}

const Node* Node::Find(std::string_view key) const {
    if (m_kind != Kind::TABLE) return nullptr;
    const NodePtr* v = static_cast<const TableNode*>(this)->table.Find(key);
    return v ? v->get() : nullptr;
}

bool Node::GetBool(std::string_view key, bool def) const {
    const Node* n = Find(key);
    return n && n->IsBool() ? n->AsBool() : def;
}

int32_t Node::GetInt(std::string_view key, int32_t def) const {
    const Node* n = Find(key);
    return n && n->IsInt() ? n->AsInt() : def;
}

int64_t Node::GetLong(std::string_view key, int64_t def) const {
    const Node* n = Find(key);
    return n && (n->IsLong() || n->IsULong()) ? n->AsLong() : def;
}

double Node::GetNumber(std::string_view key, double def) const {
    const Node* n = Find(key);
    return n && n->IsNumber() ? n->AsNumber() : def;
}

float Node::GetFloat(std::string_view key, float def) const {
    const Node* n = Find(key);
    return n && n->IsNumber() ? static_cast<float>(n->AsNumber()) : def;
}

std::string Node::GetString(std::string_view key, std::string_view def) const {
    const Node* n = Find(key);
    return n && n->IsString() ? std::string(n->AsString()) : std::string(def);
}

// ---- NumberNode ----

namespace {

template <class T>
T TruncateSaturating(double d) {
    if (std::isnan(d)) return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kHigh = -kLow;  // 2^31 or 2^63: the first value past the top
    if (d <= kLow) return std::numeric_limits<T>::min();
    if (d >= kHigh) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

}  // namespace

int32_t NumberNode::AsInt() const {
    return TruncateSaturating<int32_t>(d);
}
int64_t NumberNode::AsLong() const {
    return TruncateSaturating<int64_t>(d);
}
std::string NumberNode::ToString() const {
    return Printer::NumberText(d);
}

}  // namespace engine::json
