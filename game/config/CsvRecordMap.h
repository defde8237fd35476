#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace CsvHelper {

/// Key-to-record map of a table that iterates in row order (open addressing over an
/// array of records, so a 100,000-row table costs no allocation per row). Records keep
/// their place once the table is loaded; callers may hold pointers to them from then on.
template <class K, class V>
class CsvRecordMap {
public:
    using Item = std::pair<K, V>;

    /// Room for `n` records without moving any.
    void Reserve(size_t n) {
        m_items.reserve(n);
        m_appended.reserve(n);
        if (n * 2 > m_slots.size()) Rehash(n * 2);
    }

    /// Null when the key is already present: the first record wins.
    V* TryAdd(const K& key, V value) {
        assert(m_appended.empty() && "Index must follow Append");
        if ((m_items.size() + 1) * 2 > m_slots.size())
            Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        size_t i = Hash(key) & m_mask;
        while (m_slots[i].index != 0) {
            if (m_slots[i].key == key) return nullptr;
            i = (i + 1) & m_mask;
        }
        m_items.emplace_back(key, std::move(value));
        m_slots[i] = {key, static_cast<uint32_t>(m_items.size())};
        m_indexed = m_items.size();
        return &m_items.back().second;
    }

    /// Appends an empty record for the caller to fill, without looking its key up yet; for
    /// loading a large table. Index must follow before anything else uses the map.
    V& Append(const K& key) {
        m_appended.push_back(key);
        return m_items
            .emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>())
            .second;
    }

    /// Indexes the records appended since the last Index, in order, with the rule of TryAdd:
    /// a record whose key is already present is dropped after `onDuplicate(n, record)`, n
    /// being its position among the appended ones. One tight pass over the keys lets the
    /// cache misses of a large map overlap, where adding row by row waits for each one.
    template <class OnDuplicate>
    void Index(OnDuplicate&& onDuplicate) {
        const size_t first = m_indexed;
        const size_t count = m_items.size();
        if (count * 2 > m_slots.size()) Rehash(count * 2);
        // The slot of the key this far ahead is fetched while the current one is probed:
        // about one memory latency of probes.
        constexpr size_t kAhead = 32;
        size_t kept = first;
        for (size_t n = first; n < count; ++n) {
            if (n + kAhead < count)
                __builtin_prefetch(&m_slots[Hash(m_appended[n + kAhead - first]) & m_mask]);
            const K key = m_appended[n - first];
            size_t i = Hash(key) & m_mask;
            while (m_slots[i].index != 0 && m_slots[i].key != key)
                i = (i + 1) & m_mask;
            if (m_slots[i].index != 0) {
                onDuplicate(n - first, std::as_const(m_items[n].second));
                continue;
            }
            if (kept != n) m_items[kept] = std::move(m_items[n]);
            m_slots[i] = {key, static_cast<uint32_t>(++kept)};
        }
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(kept), m_items.end());
        m_indexed = kept;
        m_appended = {};
    }

    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(const K& key) const {
        assert(m_appended.empty() && "Index must follow Append");
        if (m_slots.empty()) return nullptr;
        for (size_t i = Hash(key) & m_mask; m_slots[i].index != 0; i = (i + 1) & m_mask)
            if (m_slots[i].key == key) return &m_items[m_slots[i].index - 1].second;
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    size_t Count() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    static size_t Hash(const K& key) {
        uint64_t x = static_cast<uint64_t>(key);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }

    void Rehash(size_t want) {
        size_t size = 16;
        while (size < want)
            size *= 2;
        if (size <= m_slots.size()) return;
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
        for (size_t n = 0; n < m_indexed; ++n) {
            size_t i = Hash(m_items[n].first) & m_mask;
            while (m_slots[i].index != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = {m_items[n].first, static_cast<uint32_t>(n + 1)};
        }
    }

    // The key sits beside the index so that a probe touches one array only.
    struct Slot {
        K key{};
        uint32_t index = 0;  // 0 empty, otherwise index + 1 into m_items
    };

    std::vector<Item> m_items;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_indexed = 0;       // m_items before this are in m_slots; the rest wait for Index
    std::vector<K> m_appended;  // their keys side by side, for Index to read ahead
};

}  // namespace CsvHelper
