#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>

namespace CsvHelper {

/// Key-to-record map of a table that iterates in row order. Records never move once
/// added, so callers may keep pointers to them for the life of the table.
template <class K, class V>
class CsvRecordMap {
public:
    using Item = std::pair<K, V>;

    void Reserve(size_t n) { m_index.reserve(n); }

    /// Null when the key is already present: the first record wins.
    V* TryAdd(const K& key, V value) {
        auto [it, added] = m_index.try_emplace(key, nullptr);
        if (!added) return nullptr;
        m_items.emplace_back(key, std::move(value));
        it->second = &m_items.back().second;
        return it->second;
    }

    V* Find(const K& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : it->second;
    }
    const V* Find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : it->second;
    }
    bool Contains(const K& key) const { return m_index.count(key) != 0; }
    size_t Count() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    std::deque<Item> m_items;
    std::unordered_map<K, V*> m_index;
};

}  // namespace CsvHelper
