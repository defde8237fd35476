#include "engine/json/Table.h"

#include <functional>

namespace engine::json {
namespace {

// Up to this many slots a linear scan beats hashing the key.
constexpr size_t kLinearSlots = 8;

uint32_t HashKey(std::string_view key) {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(key));
}

}  // namespace

int Table::IndexOf(std::string_view key) const {
    if (m_buckets.empty()) {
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
    const size_t mask = m_buckets.size() - 1;
    for (int32_t i = m_buckets[hash & mask]; i >= 0; i = m_links[static_cast<size_t>(i)].next) {
        const size_t s = static_cast<size_t>(i);
        if (m_links[s].hash == hash && m_entries[s].key == key) return i;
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
    uint32_t hash = 0;
    int found;
    if (m_buckets.empty()) {
        found = IndexOf(key);
    } else {
        hash = HashKey(key);
        found = IndexOf(key, hash);
    }
    if (found >= 0) {
        m_entries[static_cast<size_t>(found)].value = std::move(value);
        return;
    }
    size_t slot;
    if (!m_free.empty()) {
        slot = static_cast<size_t>(m_free.back());
        m_free.pop_back();
        m_entries[slot].key = std::move(key);
        m_entries[slot].value = std::move(value);
    } else {
        slot = m_entries.size();
        m_entries.push_back({std::move(key), std::move(value)});
    }
    if (m_buckets.empty()) {
        if (m_entries.size() > kLinearSlots) BuildIndex(32);
        return;
    }
    if (m_entries.size() > m_buckets.size()) {
        BuildIndex(m_buckets.size() * 2);
        return;
    }
    if (m_links.size() < m_entries.size()) m_links.resize(m_entries.size());
    const size_t b = hash & (m_buckets.size() - 1);
    m_links[slot] = {hash, m_buckets[b]};
    m_buckets[b] = static_cast<int32_t>(slot);
}

void Table::BuildIndex(size_t buckets) {
    while (buckets < m_entries.size())
        buckets *= 2;
    m_buckets.assign(buckets, -1);
    m_links.resize(m_entries.size());
    for (size_t s = 0; s < m_entries.size(); ++s) {
        if (!m_entries[s].value) continue;
        const uint32_t hash = HashKey(m_entries[s].key);
        const size_t b = hash & (buckets - 1);
        m_links[s] = {hash, m_buckets[b]};
        m_buckets[b] = static_cast<int32_t>(s);
    }
}

void Table::Unlink(int slot) {
    const size_t s = static_cast<size_t>(slot);
    int32_t* at = &m_buckets[m_links[s].hash & (m_buckets.size() - 1)];
    while (*at != slot)
        at = &m_links[static_cast<size_t>(*at)].next;
    *at = m_links[s].next;
}

bool Table::Remove(std::string_view key) {
    const int i = IndexOf(key);
    if (i < 0) return false;
    if (!m_buckets.empty()) Unlink(i);
    Entry& e = m_entries[static_cast<size_t>(i)];
    NodePtr old = std::move(e.value);  // released after the table is consistent again
    e.value.reset();
    std::string().swap(e.key);
    m_free.push_back(i);
    return true;
}

void Table::Clear() {
    std::vector<Entry> old;
    old.swap(m_entries);
    m_free.clear();
    m_buckets.clear();
    m_links.clear();
}

const Table::Entry* Table::At(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    if (m_free.empty()) return &m_entries[static_cast<size_t>(position)];
    for (const Entry& e : m_entries) {
        if (e.value && position-- == 0) return &e;
    }
    return nullptr;
}

}  // namespace engine::json
