#include "engine/json/Table.h"

#include <bit>
#include <functional>

namespace engine::json {
namespace {

// Up to this many slots a linear scan beats hashing the key.
constexpr size_t kLinearSlots = 24;

uint32_t HashKey(std::string_view key) {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(key));
}

}  // namespace

Table::Extra& Table::GetExtra() {
    if (!m_extra) m_extra = std::make_unique<Extra>();
    return *m_extra;
}

int Table::IndexOf(std::string_view key) const {
    if (!Indexed()) {
        const size_t n = m_entries.size();
        for (size_t i = 0; i < n; ++i) {
            const Entry& e = m_entries[i];
            if (e.key.size() == key.size() && e.value && e.key == key) return static_cast<int>(i);
        }
        return -1;
    }
    return IndexOf(key, HashKey(key));
}

int Table::IndexOf(std::string_view key, uint32_t hash) const {
    const Extra& x = *m_extra;
    const size_t mask = x.buckets.size() - 1;
    for (int32_t i = x.buckets[hash & mask]; i >= 0; i = x.links[static_cast<size_t>(i)].next) {
        const size_t s = static_cast<size_t>(i);
        if (x.links[s].hash == hash && m_entries[s].key == key) return i;
    }
    return -1;
}

const NodePtr* Table::Find(std::string_view key) const {
    const int i = IndexOf(key);
    return i < 0 ? nullptr : &m_entries[static_cast<size_t>(i)].value;
}

NodePtr* Table::Find(std::string_view key) {
    const int i = IndexOf(key);
    return i < 0 ? nullptr : &m_entries[static_cast<size_t>(i)].value;
}

void Table::Set(std::string key, NodePtr value) {
    if (!value) value = Node::empty();
    const bool indexed = Indexed();
    const uint32_t hash = indexed ? HashKey(key) : 0;
    const int found = indexed ? IndexOf(key, hash) : IndexOf(key);
    if (found >= 0) {
        m_entries[static_cast<size_t>(found)].value = std::move(value);
        return;
    }
    size_t slot;
    if (m_extra && !m_extra->free.empty()) {
        slot = static_cast<size_t>(m_extra->free.back());
        m_extra->free.pop_back();
        m_entries[slot].key = std::move(key);
        m_entries[slot].value = std::move(value);
    } else {
        slot = m_entries.size();
        m_entries.push_back({std::move(key), std::move(value)});
    }
    if (!indexed) {
        if (m_entries.size() > kLinearSlots) BuildIndex(32);
        return;
    }
    Extra& x = *m_extra;
    if (m_entries.size() > x.buckets.size()) {
        BuildIndex(x.buckets.size() * 2);
        return;
    }
    if (x.links.size() < m_entries.size()) x.links.resize(m_entries.size());
    const size_t b = hash & (x.buckets.size() - 1);
    x.links[slot] = {hash, x.buckets[b]};
    x.buckets[b] = static_cast<int32_t>(slot);
}

void Table::Build(Entry* begin, Entry* end) {
    const auto n = static_cast<size_t>(end - begin);
    m_entries.reserve(m_entries.size() + n);
    if (m_extra || !m_entries.empty() || n > kLinearSlots) {
        // A large parsed table gets its index at its final size at once, not by doublings
        // that hash every key again.
        if (!m_extra && m_entries.empty()) {
            BuildIndex(std::bit_ceil(n));
            m_extra->links.reserve(n);
        }
        for (Entry* e = begin; e != end; ++e)
            Set(std::move(e->key), std::move(e->value));
        return;
    }
    // A key can only repeat an earlier one with the same cheap 6-bit sketch, so most
    // members skip the search.
    uint64_t seen = 0;
    for (Entry* e = begin; e != end; ++e) {
        const std::string& k = e->key;
        const size_t sketch = k.empty() ? 0
                                        : (k.size() * 7 + static_cast<unsigned char>(k[0]) +
                                           static_cast<unsigned char>(k[k.size() - 1]) * 3) &
                                              63;
        const uint64_t bit = uint64_t{1} << sketch;
        if (seen & bit) {
            Set(std::move(e->key), std::move(e->value));
        } else {
            seen |= bit;
            if (!e->value) e->value = Node::empty();
            m_entries.push_back(std::move(*e));
        }
    }
}

void Table::BuildIndex(size_t buckets) {
    while (buckets < m_entries.size())
        buckets *= 2;
    Extra& x = GetExtra();
    x.buckets.assign(buckets, -1);
    x.links.resize(m_entries.size());
    for (size_t s = 0; s < m_entries.size(); ++s) {
        if (!m_entries[s].value) continue;
        const uint32_t hash = HashKey(m_entries[s].key);
        const size_t b = hash & (buckets - 1);
        x.links[s] = {hash, x.buckets[b]};
        x.buckets[b] = static_cast<int32_t>(s);
    }
}

void Table::Unlink(int slot) {
    Extra& x = *m_extra;
    const size_t s = static_cast<size_t>(slot);
    int32_t* at = &x.buckets[x.links[s].hash & (x.buckets.size() - 1)];
    while (*at != slot)
        at = &x.links[static_cast<size_t>(*at)].next;
    *at = x.links[s].next;
}

bool Table::Remove(std::string_view key) {
    const int i = IndexOf(key);
    if (i < 0) return false;
    if (Indexed()) Unlink(i);
    Entry& e = m_entries[static_cast<size_t>(i)];
    NodePtr old = std::move(e.value);  // released after the table is consistent again
    e.value.reset();
    std::string().swap(e.key);
    GetExtra().free.push_back(i);
    return true;
}

void Table::Clear() {
    Entries old;
    old.swap(m_entries);
    m_extra.reset();
}

void Table::Release() {
    constexpr size_t kAhead = 6;
    Entry* slots = m_entries.data();
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(slots[i + kAhead].value.get(), 1);
        slots[i].value.reset();
    }
    Clear();
}

const Table::Entry* Table::At(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    if (!m_extra || m_extra->free.empty()) return &m_entries[static_cast<size_t>(position)];
    for (const Entry& e : m_entries) {
        if (e.value && position-- == 0) return &e;
    }
    return nullptr;
}

}  // namespace engine::json
