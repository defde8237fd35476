#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Node.h"

namespace engine::json {

/// The map of a table node: text keys to nodes, enumerated in slot order. A member set
/// again keeps its slot; a removed member frees its slot, and new members take freed slots,
/// the most recently freed first (so the order matches what content tools expect from the
/// original data files). Small tables are searched linearly; larger ones get a hash index.
class Table {
public:
    struct Entry {
        std::string key;
        NodePtr value;  // null in a freed slot
    };

    class Iterator {
    public:
        Iterator(const Entry* at, const Entry* end) : m_at(at), m_end(end) { Skip(); }
        const Entry& operator*() const { return *m_at; }
        const Entry* operator->() const { return m_at; }
        Iterator& operator++() {
            ++m_at;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        void Skip() {
            while (m_at != m_end && !m_at->value)
                ++m_at;
        }
        const Entry* m_at;
        const Entry* m_end;
    };

    using Entries = std::vector<Entry, PoolAllocator<Entry>>;

    Table() = default;
    Table(Table&&) noexcept = default;
    Table& operator=(Table&&) noexcept = default;

    int Count() const {
        return static_cast<int>(m_entries.size() - (m_extra ? m_extra->free.size() : 0));
    }
    bool Contains(std::string_view key) const { return IndexOf(key) >= 0; }
    /// The member's value, or null when absent.
    const NodePtr* Find(std::string_view key) const;
    NodePtr* Find(std::string_view key);
    /// Replaces the value in its slot, or adds the member. A null value stores the empty node.
    void Set(std::string key, NodePtr value);
    bool Remove(std::string_view key);
    void Clear();
    void Reserve(size_t count) { m_entries.reserve(count); }
    /// Sets each member of the range in turn (moving them out), as a parse does.
    void Build(Entry* begin, Entry* end);
    /// The member at a position of the enumeration, or null past the end.
    const Entry* At(int position) const;

    Iterator begin() const { return {m_entries.data(), m_entries.data() + m_entries.size()}; }
    Iterator end() const {
        const Entry* e = m_entries.data() + m_entries.size();
        return {e, e};
    }

private:
    struct Link {
        uint32_t hash;
        int32_t next;
    };

    // Made on the first removal or when the table outgrows linear search, so most tables
    // are just their entries.
    struct Extra {
        std::vector<int32_t> free;     // freed slots, most recent last
        std::vector<int32_t> buckets;  // empty while the table is searched linearly
        std::vector<Link> links;       // per slot, with the index
    };

    int IndexOf(std::string_view key) const;
    int IndexOf(std::string_view key, uint32_t hash) const;
    bool Indexed() const { return m_extra && !m_extra->buckets.empty(); }
    Extra& GetExtra();
    void BuildIndex(size_t buckets);
    void Unlink(int slot);

    Entries m_entries;
    std::unique_ptr<Extra> m_extra;
};

}  // namespace engine::json
