/*
 * Implements JSON values kept in 16-byte slots: numbers and other scalars sit in the slot, while
 * non-empty strings, arrays and tables point to memory that is either counted on its own or part
 * of an arena. AddRef and Release count references from outside a document; IntoDocument and
 * OutOfSlot adjust the counts when a value enters or leaves a container. Set and Add refuse cycles
 * before they change anything, since counted containers that held each other would never be freed.
 * Conversions raise a JsonError when the kind does not fit, while the keyed getters at the end
 * return a default.
 */
#include "engine/json/Node.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine/json/Printer.h"
#include "engine/json/Table.h"

namespace engine::json {

const char* KindName(Node::Kind kind) {
    // Must follow the order of Node::Kind, whose value is the index.
    static constexpr const char* kNames[] = {"NONE", "NULL",  "BOOLEAN", "INT",   "UINT", "DOUBLE",
                                             "LONG", "ULONG", "STRING",  "ARRAY", "TABLE"};
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : "?";
}

namespace {

ArrayBody* ArrayOf(uint64_t bits) {
    return reinterpret_cast<ArrayBody*>(bits);
}
TableBody* TableOf(uint64_t bits) {
    return reinterpret_cast<TableBody*>(bits);
}
StringBody* StringOf(uint64_t bits) {
    // The slot points at the text, and the StringBody header lies right before it.
    return reinterpret_cast<StringBody*>(bits) - 1;
}

template <class T>
T TruncateSaturating(double d) {
    // The guards keep the final cast in range, as it would otherwise be undefined: for int32_t,
    // 3e9 gives 2147483647, -2.7 gives -2 and NaN gives 0.
    if (std::isnan(d)) return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    // Negating the minimum is exact in a double, whereas the 64-bit maximum itself would be
    // rounded.
    constexpr double kHigh = -kLow;  // 2^31 or 2^63: the first value past the top
    if (d <= kLow) return std::numeric_limits<T>::min();
    if (d >= kHigh) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

}  // namespace

// ---- counting ----

Arena* Node::ArenaOf(const Raw& raw) noexcept {
    // No flags or kCounted means the text is in no arena. A big block keeps the arena's address in
    // the word before the text; otherwise the flags hold the chunk's shift, from which Arena::Of
    // finds it.
    if (raw.kind == Kind::STRING) {
        if (!raw.flags || (raw.flags & kCounted)) return nullptr;
        if (raw.flags & kBigText) return reinterpret_cast<Arena* const*>(raw.bits)[-1];
        return Arena::Of(reinterpret_cast<const void*>(raw.bits), raw.flags & kShiftMask);
    }
    if (raw.kind == Kind::ARRAY || raw.kind == Kind::TABLE) return BodyArena(raw);
    return nullptr;
}

Arena* Node::BodyArena(const Raw& raw) noexcept {
    // Depends on the list or table lying directly after the BodyHead.
    const uint64_t at = raw.bits + sizeof(BodyHead);
    return raw.kind == Kind::ARRAY ? reinterpret_cast<const List*>(at)->m_arena
                                   : reinterpret_cast<const Table*>(at)->m_arena;
}

void Node::AddRef(const Raw& raw) noexcept {
    // Not for values whose flags are zero: an uncounted empty string has no arena to count on.
    // Text in an arena has no count of its own, so only the arena's rises.
    if (raw.kind == Kind::STRING) {
        if (raw.flags & kCounted)
            StringOf(raw.bits)->refs.fetch_add(1, std::memory_order_relaxed);
        else
            ArenaOf(raw)->AddRef();
        return;
    }
    reinterpret_cast<BodyHead*>(raw.bits)->refs.fetch_add(1, std::memory_order_relaxed);
    // A body in a document raises both counts: its own for UseCount, the arena's to keep the
    // memory.
    if (Arena* arena = BodyArena(raw)) arena->AddRef();
}

void Node::Release(const Raw& raw) noexcept {
    if (raw.kind == Kind::STRING) {
        if (raw.flags & kCounted) {
            StringBody* b = StringOf(raw.bits);
            // A count of one means we hold the only reference: no one else can add one.
            if (b->refs.load(std::memory_order_acquire) == 1 ||
                b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
                NodePool::Free(b, sizeof(StringBody) + raw.size);
        } else {
            ArenaOf(raw)->Release();
        }
        return;
    }
    auto* head = reinterpret_cast<BodyHead*>(raw.bits);
    if (Arena* arena = BodyArena(raw)) {  // the document goes with its last outside reference
        // The body's count falls first, because the arena's release may free the body.
        head->refs.fetch_sub(1, std::memory_order_relaxed);
        arena->Release();
        return;
    }
    if (head->refs.load(std::memory_order_acquire) == 1 ||
        head->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Destroy(raw);
}

void Node::IntoDocument(Arena* owner, const Raw& raw) noexcept {
    // The document's own links are not counted, so the reference moved in gives up its count on
    // the arena but keeps the one on the body.
    if (ArenaOf(raw) == owner) {
        // The container taking it is reached from outside: this is never the last count.
        owner->Forget();
        return;
    }
    // A value from elsewhere brings its count along, and the arena gives it back on removal or
    // when it goes.
    owner->Hold(&raw);
}

void Node::OutOfSlot(Arena* owner, const Raw& raw) noexcept {
    // Without flags nothing was counted. Otherwise a container outside a document releases the
    // value, a document's own value loses just the body's count since its memory stays until the
    // arena goes, and a foreign value is given back through Unhold.
    if (!raw.flags) return;
    if (!owner) {
        Release(raw);
    } else if (ArenaOf(raw) == owner) {
        if (raw.kind != Kind::STRING)
            reinterpret_cast<BodyHead*>(raw.bits)->refs.fetch_sub(1, std::memory_order_relaxed);
    } else {
        owner->Unhold(&raw);
    }
}

// Containers free their children by recursion down to a fixed depth and through this list
// below it, so a tree nested a million deep is freed without exhausting the stack.
void Node::Destroy(const Raw& raw) noexcept {
    struct Drain {
        std::vector<Raw> pending;
        int depth = 0;
    };
    __attribute__((tls_model("initial-exec"))) thread_local Drain drain;
    constexpr int kMaxDepth = 64;
    // With 1000 nested arrays the first 64 are freed by recursion and the 65th is queued; the
    // outermost call then takes it, which frees 64 more levels and queues the 129th.
    if (drain.depth >= kMaxDepth) {
        drain.pending.push_back(raw);
        return;
    }
    const auto free = [](const Raw& r) {
        if (r.kind == Kind::ARRAY)
            delete ArrayOf(r.bits);
        else
            delete TableOf(r.bits);
    };
    ++drain.depth;
    free(raw);
    if (drain.depth == 1) {
        while (!drain.pending.empty()) {
            // Copied and popped first, since freeing it may add to the same vector.
            const Raw next = drain.pending.back();
            drain.pending.pop_back();
            free(next);
        }
    }
    --drain.depth;
}

uint32_t Node::UseCount() const {
    // Scalars and text in an arena have no count of their own and report 1.
    if (m_raw.kind == Kind::STRING)
        return m_raw.flags & kCounted ? StringOf(m_raw.bits)->refs.load(std::memory_order_relaxed)
                                      : 1;
    if (IsContainer()) return Head()->refs.load(std::memory_order_relaxed);
    return 1;
}

// ---- values made in code ----

NodePtr::NodePtr(const char* s) {
    if (s) *this = NodePtr(std::string_view(s));
}

NodePtr::NodePtr(std::string_view s) {
    // Empty text shares a static literal with flags of zero, so it needs no body and no counting.
    m_raw = Raw{reinterpret_cast<uint64_t>(""), 0, Kind::STRING, 0, 1, 0};
    if (s.empty()) return;
    // Header and text share one block, without a terminating zero; Release must pass the same size
    // to NodePool::Free.
    auto* b = static_cast<StringBody*>(NodePool::Allocate(sizeof(StringBody) + s.size()));
    new (&b->refs) std::atomic<uint32_t>(1);
    b->size = static_cast<uint32_t>(s.size());
    char* text = reinterpret_cast<char*>(b + 1);
    std::memcpy(text, s.data(), s.size());
    m_raw.bits = reinterpret_cast<uint64_t>(text);
    m_raw.size = static_cast<uint32_t>(s.size());
    m_raw.flags = kCounted;
}

// A list or table moved out of a document holds the document's values uncounted: a body of
// its own takes counted copies instead.
NodePtr::NodePtr(Node::List list) {
    auto* body = new ArrayBody();
    if (list.InArena()) {
        body->list.reserve(list.size());
        for (const NodePtr& item : list)
            body->list.push_back(item);
    } else {
        new (&body->list) List(std::move(list));
    }
    m_raw = Raw{reinterpret_cast<uint64_t>(body), 0, Kind::ARRAY, kCounted, 1, 0};
}

NodePtr::NodePtr(Table table) {
    auto* body = new TableBody();
    if (table.InArena()) {
        for (const auto& [key, value] : table)
            body->table.Set(key, value);
    } else {
        new (&body->table) Table(std::move(table));
    }
    m_raw = Raw{reinterpret_cast<uint64_t>(body), 0, Kind::TABLE, kCounted, 1, 0};
}

const NodePtr& Node::empty() {
    static const NodePtr kEmpty(Raw{0, 0, Kind::NONE, 0, 1, 0});
    return kEmpty;
}

NodePtr Node::NewNull() {
    return NodePtr(Scalar(Kind::NULL_, 0));
}
NodePtr Node::NewBool(bool b) {
    return NodePtr(b);
}
NodePtr Node::NewInt(int32_t i) {
    return NodePtr(i);
}
NodePtr Node::NewUInt(uint32_t u) {
    return NodePtr(u);
}
NodePtr Node::NewLong(int64_t i) {
    return NodePtr(Scalar(Kind::LONG, static_cast<uint64_t>(i)));
}
NodePtr Node::NewULong(uint64_t i) {
    return NodePtr(Scalar(Kind::ULONG, i));
}
NodePtr Node::NewNumber(double d) {
    return NodePtr(d);
}
NodePtr Node::NewString(std::string_view s) {
    return NodePtr(s);
}
NodePtr Node::NewArray() {
    return NodePtr(
        Raw{reinterpret_cast<uint64_t>(new ArrayBody()), 0, Kind::ARRAY, kCounted, 1, 0});
}
NodePtr Node::NewTable() {
    return NodePtr(
        Raw{reinterpret_cast<uint64_t>(new TableBody()), 0, Kind::TABLE, kCounted, 1, 0});
}

NodePtr Node::NewArray(std::initializer_list<NodePtr> items) {
    NodePtr a = NewArray();
    for (const NodePtr& item : items)
        a->Add(item);
    return a;
}

// ---- lists ----

void List::Grow(size_t n) {
    // n counts slots and must be no less than m_size.
    NodePtr* fresh;
    if (m_arena) {
        fresh = static_cast<NodePtr*>(m_arena->AllocateLocked(n * sizeof(NodePtr)));
    } else {
        fresh = static_cast<NodePtr*>(NodePool::Allocate(n * sizeof(NodePtr)));
    }
    // The slots move as they are: counts stay with them.
    if (m_size) std::memcpy(static_cast<void*>(fresh), m_data, m_size * sizeof(NodePtr));
    if (!m_arena && m_data) NodePool::Free(m_data, m_cap * sizeof(NodePtr));
    m_data = fresh;
    m_cap = static_cast<uint32_t>(n);
}

void List::FreeAll() noexcept {
    // Only for a list outside an arena, whose slots come from NodePool. The emptied fields let the
    // list be filled again.
    const size_t n = m_size;
    for (size_t i = 0; i < n; ++i) {
        const Node::Raw& r = m_data[i].m_raw;
        if (r.flags) Node::Release(r);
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
    // The list reads as empty before any value is let go, as that may free whole trees. The arena
    // slots are kept for reuse.
    m_size = 0;
    for (size_t i = 0; i < n; ++i)
        Node::OutOfSlot(m_arena, std::exchange(m_data[i].m_raw, Node::Raw{}));
}

void List::Assign(size_t i, NodePtr value) {
    // Saved first, as IntoSlot overwrites the slot. i must be below the size; nothing checks it
    // here.
    const Node::Raw old = m_data[i].m_raw;
    Node::IntoSlot(m_arena, m_data[i], std::move(value));
    Node::OutOfSlot(m_arena, old);  // after the list is consistent again
}

void List::Erase(size_t i) {
    const Node::Raw old = m_data[i].m_raw;
    // Slots move without touching counts: erasing position 1 of five slides three slots down, and
    // the leftover fifth is blanked so its reference is not owned twice.
    std::memmove(static_cast<void*>(m_data + i), m_data + i + 1,
                 (m_size - i - 1) * sizeof(NodePtr));
    --m_size;
    m_data[m_size].m_raw = Node::Raw{};
    Node::OutOfSlot(m_arena, old);
}

// ---- conversions ----

void Node::ConversionError(const char* target) const {
    // Always throws, which is why callers have no return after it.
    throw JsonError(JsonError::Code::Conversion,
                    std::string("cannot convert ") + KindName(m_raw.kind) + " to " + target);
}

void Node::NotSupported(const char* operation) const {
    throw JsonError(JsonError::Code::NotSupported,
                    std::string(operation) + " is not supported on " + KindName(m_raw.kind));
}

int32_t Node::AsIntSlow() const {
    switch (m_raw.kind) {
        case Kind::UINT:
            // Too large an unsigned value raises, while a double is clamped. LONG and ULONG raise
            // even if the number would fit.
            if (U() > 2147483647u) ConversionError("INT");
            return static_cast<int32_t>(U());
        case Kind::DOUBLE:
            return TruncateSaturating<int32_t>(D());
        default:
            ConversionError("INT");
    }
}

int64_t Node::AsLong() const {
    switch (m_raw.kind) {
        case Kind::INT:
            return I();
        case Kind::UINT:
            return U();
        case Kind::DOUBLE:
            return TruncateSaturating<int64_t>(D());
        case Kind::LONG:
            return static_cast<int64_t>(m_raw.bits);
        case Kind::ULONG: {  // values above the largest signed 64-bit value give that value
            constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
            return static_cast<int64_t>(m_raw.bits > kMax ? kMax : m_raw.bits);
        }
        default:
            ConversionError("LONG");
    }
}

uint64_t Node::AsULong() const {
    if (m_raw.kind != Kind::ULONG) ConversionError("ULONG");
    return m_raw.bits;
}

uint32_t Node::AsUInt() const {
    if (m_raw.kind == Kind::UINT) return U();
    // 7 passes, -7 raises, and so does a DOUBLE or LONG of any value.
    if (m_raw.kind == Kind::INT && I() >= 0) return static_cast<uint32_t>(I());
    ConversionError("UINT");
}

double Node::AsNumberSlow() const {
    switch (m_raw.kind) {
        case Kind::INT:
            return I();
        case Kind::UINT:
            return U();
        case Kind::LONG:
            // Read as signed first: the bits of -1 would otherwise become about 1.8e19.
            return static_cast<double>(static_cast<int64_t>(m_raw.bits));
        case Kind::ULONG:
            return static_cast<double>(m_raw.bits);
        default:
            ConversionError("DOUBLE");
    }
}

std::string Node::ToString() const {
    switch (m_raw.kind) {
        case Kind::NULL_:
            return "null";
        case Kind::BOOLEAN:
            return m_raw.bits ? "True" : "False";
        case Kind::INT:
            return std::to_string(I());
        case Kind::UINT:
            return std::to_string(U());
        case Kind::LONG:
            return std::to_string(static_cast<int64_t>(m_raw.bits));
        case Kind::ULONG:
            return std::to_string(m_raw.bits);
        case Kind::DOUBLE:
            return Printer::NumberText(D());  // the printer's 15-significant-digit form
        case Kind::STRING:
            return std::string(AsString());
        case Kind::ARRAY:
            return "ArrayNode";
        case Kind::TABLE:
            return "TableNode";
        default:
            return {};
    }
}

// ---- containers ----

void Node::Clear() {
    if (m_raw.kind == Kind::ARRAY)
        AsArray().clear();
    else if (m_raw.kind == Kind::TABLE)
        AsTable().Clear();
    else
        NotSupported("Clear");
}

int Node::Count() const {
    if (m_raw.kind == Kind::ARRAY) return static_cast<int>(AsArray().size());
    if (m_raw.kind == Kind::TABLE) return AsTable().Count();
    NotSupported("Count");
}

const NodePtr& Node::Get(int index) const {
    if (m_raw.kind != Kind::ARRAY) NotSupported("get by position");
    // A position that is negative or too large does not raise on reading. The reference is to the
    // slot itself, so do not keep it across an edit of the list.
    const List& list = AsArray();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return empty();
    return list[static_cast<size_t>(index)];
}

void Node::Set(int index, NodePtr value) {
    if (m_raw.kind != Kind::ARRAY) NotSupported("set by position");
    if (index < 0) throw JsonError(JsonError::Code::OutOfRange, "negative array position");
    // Runs before the padding, so a refused value leaves the array as it was.
    CheckNoCycle(value);
    List& list = AsArray();
    const auto at = static_cast<size_t>(index);
    // Position 3 of a one-item array adds three nulls, and Assign replaces the last.
    while (list.size() <= at)
        list.push_back(NewNull());
    list.Assign(at, value ? std::move(value) : NodePtr(empty()));
}

void Node::Remove(int index) {
    if (m_raw.kind != Kind::ARRAY) NotSupported("remove by position");
    if (index < 0) throw JsonError(JsonError::Code::OutOfRange, "negative array position");
    List& list = AsArray();
    if (static_cast<size_t>(index) >= list.size()) return;
    list.Erase(static_cast<size_t>(index));
}

const NodePtr& Node::Get(std::string_view key) const {
    if (m_raw.kind != Kind::TABLE) NotSupported("get by key");
    const NodePtr* v = AsTable().Find(key);
    return v ? *v : empty();
}

void Node::Set(std::string_view key, NodePtr value) {
    if (m_raw.kind != Kind::TABLE) NotSupported("set by key");
    CheckNoCycle(value);
    AsTable().Set(key, std::move(value));
}

bool Node::Remove(std::string_view key) {
    if (m_raw.kind != Kind::TABLE) NotSupported("remove by key");
    return AsTable().Remove(key);
}

const Node& Node::operator[](int index) const {
    return Get(index);
}

const Node& Node::operator[](std::string_view key) const {
    // In a chain of two keys an absent first one raises at the second, because the empty value is
    // not a table.
    return Get(key);
}

void Node::CheckNoCycle(const Node& value) const {
    // Throws if this container is the value itself or lies anywhere below it. The walk goes
    // through the value's whole tree, so adding a large one takes time in proportion. A scalar
    // holds nothing and passes at once.
    if (!value.IsContainer()) return;
    // Walk the containers below `value`. Only a container held in two places can be met
    // twice, so only those are remembered.
    std::vector<const Node*> stack{&value};
    std::unordered_set<uint64_t> seen;
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->m_raw.bits == m_raw.bits)
            throw JsonError(JsonError::Code::NotSupported, "a container cannot hold itself");
        // Without this, 20 levels that each hold the next one twice would mean about a million
        // visits.
        if (n->UseCount() > 1 && !seen.insert(n->m_raw.bits).second) continue;
        if (n->m_raw.kind == Kind::ARRAY) {
            for (const NodePtr& c : n->AsArray())
                if (c.IsContainer()) stack.push_back(&c);
        } else {
            for (const auto& [key, c] : n->AsTable())
                if (c.IsContainer()) stack.push_back(&c);
        }
    }
}

// ---- conveniences ----

void Node::Add(NodePtr value) {
    if (m_raw.kind != Kind::ARRAY) NotSupported("Add");
    CheckNoCycle(value);
    AsArray().push_back(value ? std::move(value) : NodePtr(empty()));
}

const Node* Node::Find(std::string_view key) const {
    // Null for a non-table instead of an error, so the getters below give their default there too.
    if (m_raw.kind != Kind::TABLE) return nullptr;
    return AsTable().Find(key);
}

bool Node::GetBool(std::string_view key, bool def) const {
    // The type test precedes the conversion, so a value of another type gives the default and
    // nothing is raised.
    const Node* n = Find(key);
    return n && n->IsBool() ? n->AsBool() : def;
}

int32_t Node::GetInt(std::string_view key, int32_t def) const {
    const Node* n = Find(key);
    return n && n->IsInt() ? n->AsInt() : def;
}

int64_t Node::GetLong(std::string_view key, int64_t def) const {
    const Node* n = Find(key);
    // A ULONG is accepted too; AsLong clamps a larger one to 9223372036854775807.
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
    // Returns a copy, which stays valid after the table changes.
    return n && n->IsString() ? std::string(n->AsString()) : std::string(def);
}

}  // namespace engine::json
