/*
 * Maps string keys to values in one array of slots, scanned in order while it is small and
 * searched through a hash index once it has more than 24 slots. The index chains slot numbers, not
 * pointers, so it stays valid when the array moves. Removing a key leaves a freed slot, marked by
 * a null value, which a later insert takes before the array is extended. Index, free list and
 * chains share one lazily made side object. Lookups may build it concurrently, but changes need
 * the table to themselves. Memory comes from the document's arena or, without one, from the node
 * pool.
 */
#include "engine/json/Table.h"

#include <bit>
#include <cstring>
#include <functional>

namespace engine::json {
namespace {

// Up to this many slots a linear scan beats hashing the key.
constexpr size_t kLinearSlots = 24;

uint32_t HashKey(std::string_view key) {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(key));
}

bool SameKey(Text a, std::string_view b) {
    // The test for an empty key keeps memcmp from getting a null pointer, which it may not be
    // given even for zero bytes.
    return a.size() == b.size() && (b.empty() || std::memcmp(a.data(), b.data(), b.size()) == 0);
}

}  // namespace

// The source is left with no slots, capacity or side object, so its destructor has nothing to
// free.
Table::Table(Table&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_cap(std::exchange(other.m_cap, 0)),
      m_arena(other.m_arena),
      m_extra(other.m_extra.load(std::memory_order_relaxed)) {
    other.m_extra.store(nullptr, std::memory_order_relaxed);  // moves are never concurrent
}

// A document's tables go with its arena; only heap tables free themselves.
Table::~Table() {
    if (!m_arena) FreeAll();
}

void Table::DeleteExtra(void* p) {
    delete static_cast<Extra*>(p);
}

// Checks and stores in two steps, without a compare-exchange, so it is only for the changing
// methods Set and Remove; readers go through Index.
Table::Extra& Table::GetExtra() {
    Extra* x = m_extra.load(std::memory_order_relaxed);
    if (!x) {
        x = new Extra;
        m_extra.store(x, std::memory_order_release);
        if (m_arena) m_arena->Own(x, DeleteExtra);
    }
    return *x;
}

// The index when the table has one, building it when the table is large and has none.
// Readers on several threads may get here at once: each builds a private index and the
// first to publish it wins; the others free theirs.
const Table::Extra* Table::Index() const {
    const Extra* x = m_extra.load(std::memory_order_acquire);
    // A side object without buckets only carries a free list, or was emptied by Clear: the caller
    // then has to scan.
    if (x) return x->buckets.empty() ? nullptr : x;
    if (m_size <= kLinearSlots) return nullptr;
    auto* fresh = new Extra;
    BuildIndex(*fresh, std::bit_ceil(size_t{m_size}));
    Extra* expected = nullptr;
    if (m_extra.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel,
                                        std::memory_order_acquire)) {
        if (m_arena) m_arena->Own(fresh, DeleteExtra);
        return fresh;
    }
    // The failed exchange has put the winner's pointer in `expected`.
    delete fresh;
    return expected->buckets.empty() ? nullptr : expected;
}

int Table::IndexOf(std::string_view key) const {
    if (const Extra* x = Index()) return IndexOf(*x, key, HashKey(key));
    for (uint32_t i = 0; i < m_size; ++i) {
        const Entry& e = m_data[i];
        // The value has to be tested first: a freed slot has an empty key and would otherwise
        // match a search for the empty key.
        if (e.value && SameKey(e.key, key)) return static_cast<int>(i);
    }
    return -1;
}

int Table::IndexOf(const Extra& x, std::string_view key, uint32_t hash) const {
    const size_t mask = x.buckets.size() - 1;
    // Chains hold live slots only, since Remove unlinks a slot before freeing it, so no value test
    // is needed here.
    for (int32_t i = x.buckets[hash & mask]; i >= 0; i = x.links[static_cast<size_t>(i)].next) {
        const size_t s = static_cast<size_t>(i);
        if (x.links[s].hash == hash && SameKey(m_data[s].key, key)) return i;
    }
    return -1;
}

// The pointer leads into the slot array, so a Set that grows the table leaves it dangling.
const NodePtr* Table::Find(std::string_view key) const {
    const int i = IndexOf(key);
    return i < 0 ? nullptr : &m_data[static_cast<size_t>(i)].value;
}

void Table::Grow(size_t n) {
    const size_t bytes = n * sizeof(Entry);
    auto* fresh =
        static_cast<Entry*>(m_arena ? m_arena->AllocateLocked(bytes) : NodePool::Allocate(bytes));
    // Entries move as they are: keys and counts stay with them.
    if (m_size) std::memcpy(static_cast<void*>(fresh), m_data, m_size * sizeof(Entry));
    for (size_t i = m_size; i < n; ++i)
        new (&fresh[i]) Entry{};
    // This must run while m_cap still has the old capacity, as the pool is told the block's size.
    // An arena table leaves its old block to the arena.
    if (!m_arena && m_data) NodePool::Free(m_data, m_cap * sizeof(Entry));
    m_data = fresh;
    m_cap = static_cast<uint32_t>(n);
}

Text Table::CopyKey(std::string_view key) {
    if (key.empty()) return {};
    if (m_arena) return Text(m_arena->CopyText(key.data(), key.size(), true), key.size());
    char* p = static_cast<char*>(NodePool::Allocate(key.size()));
    std::memcpy(p, key.data(), key.size());
    return Text(p, key.size());
}

void Table::FreeKey(Text key) {
    if (!m_arena && !key.empty()) NodePool::Free(const_cast<char*>(key.data()), key.size());
}

void Table::Set(std::string_view key, NodePtr value) {
    // A null value would make the slot look freed, so the empty node is stored in its place.
    if (!value) value = Node::empty();
    const Extra* index = Index();
    const uint32_t hash = index ? HashKey(key) : 0;
    int found = -1;
    if (index) {
        found = IndexOf(*index, key, hash);
    } else {
        for (uint32_t i = 0; i < m_size && found < 0; ++i)
            if (m_data[i].value && SameKey(m_data[i].key, key)) found = static_cast<int>(i);
    }
    if (found >= 0) {
        NodePtr& slot = m_data[static_cast<size_t>(found)].value;
        const Node::Raw old = slot.m_raw;
        Node::IntoSlot(m_arena, slot, std::move(value));
        Node::OutOfSlot(m_arena, old);  // after the table is consistent again
        return;
    }
    Extra* x = m_extra.load(std::memory_order_relaxed);
    size_t slot;
    // A reused slot leaves m_size as it is and puts the new member at the removed one's place in
    // the order.
    if (x && !x->free.empty()) {
        slot = static_cast<size_t>(x->free.back());
        x->free.pop_back();
    } else {
        if (m_size == m_cap) Grow(m_cap ? size_t{m_cap} * 2 : 4);
        slot = m_size++;
    }
    m_data[slot].key = CopyKey(key);
    Node::IntoSlot(m_arena, m_data[slot].value, std::move(value));
    if (!index) {
        // The 25th slot brings the first index, with 32 buckets; the new entry is already stored,
        // so the build includes it.
        if (m_size > kLinearSlots) BuildIndex(GetExtra(), 32);
        return;
    }
    Extra& e = *x;
    // At most one slot per bucket on average: the 33rd slot rebuilds 32 buckets as 64, and the
    // rebuild links the new entry too.
    if (m_size > e.buckets.size()) {
        BuildIndex(e, e.buckets.size() * 2);
        return;
    }
    if (e.links.size() < m_size) e.links.resize(m_size);
    const size_t b = hash & (e.buckets.size() - 1);
    e.links[slot] = {hash, e.buckets[b]};
    e.buckets[b] = static_cast<int32_t>(slot);
}

// `buckets` must be a power of two, because hash & (buckets - 1) picks the bucket. Each slot goes
// to the front of its chain, and -1 ends a chain.
void Table::BuildIndex(Extra& x, size_t buckets) const {
    while (buckets < m_size)
        buckets *= 2;
    x.buckets.assign(buckets, -1);
    x.links.resize(m_size);
    for (size_t s = 0; s < m_size; ++s) {
        if (!m_data[s].value) continue;
        const uint32_t hash = HashKey(m_data[s].key);
        const size_t b = hash & (buckets - 1);
        x.links[s] = {hash, x.buckets[b]};
        x.buckets[b] = static_cast<int32_t>(s);
    }
}

// The slot must be in the index, as the loop does not test for the end of the chain. It uses the
// stored hash, not the key.
void Table::Unlink(int slot) {
    Extra& x = *m_extra.load(std::memory_order_relaxed);
    const size_t s = static_cast<size_t>(slot);
    int32_t* at = &x.buckets[x.links[s].hash & (x.buckets.size() - 1)];
    while (*at != slot)
        at = &x.links[static_cast<size_t>(*at)].next;
    *at = x.links[s].next;
}

bool Table::Remove(std::string_view key) {
    const int i = IndexOf(key);
    if (i < 0) return false;
    if (Index()) Unlink(i);
    Entry& e = m_data[static_cast<size_t>(i)];
    const Node::Raw old = std::exchange(e.value.m_raw, Node::Raw{});
    FreeKey(e.key);
    e.key = {};
    // On a small table this may create a side object with no buckets, so lookups go on scanning.
    GetExtra().free.push_back(i);
    Node::OutOfSlot(m_arena, old);  // after the table is consistent again
    return true;
}

void Table::FreeAll() noexcept {
    for (size_t i = 0; i < m_size; ++i) {
        const Node::Raw old = std::exchange(m_data[i].value.m_raw, Node::Raw{});
        if (old.flags) Node::Release(old);
        FreeKey(m_data[i].key);
    }
    if (m_data) NodePool::Free(m_data, m_cap * sizeof(Entry));
    m_data = nullptr;
    m_size = m_cap = 0;
    delete m_extra.exchange(nullptr, std::memory_order_relaxed);
}

void Table::Clear() {
    if (!m_arena) {
        FreeAll();
        return;
    }
    const uint32_t n = m_size;
    m_size = 0;
    for (uint32_t i = 0; i < n; ++i) {
        m_data[i].key = {};
        Node::OutOfSlot(m_arena, std::exchange(m_data[i].value.m_raw, Node::Raw{}));
    }
    if (Extra* x = m_extra.load(std::memory_order_relaxed)) {  // the arena frees it
        x->free.clear();
        // Without buckets Index returns null, so the refilled table is scanned until Set passes 24
        // slots again.
        x->buckets.clear();
        x->links.clear();
    }
}

const Table::Entry* Table::At(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    const Extra* x = m_extra.load(std::memory_order_acquire);
    // With no freed slots, position and slot number are the same. Otherwise live slots are
    // counted: with A, a freed slot and C, position 1 is C in slot 2.
    if (!x || x->free.empty()) return &m_data[static_cast<size_t>(position)];
    for (const Entry& e : Slots()) {
        if (e.value && position-- == 0) return &e;
    }
    return nullptr;
}

}  // namespace engine::json
