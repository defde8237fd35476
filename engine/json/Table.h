#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Node.h"

namespace engine::json {

/// The members of a table: text keys to value slots, enumerated in slot order. A member set
/// again keeps its slot; a removed member frees its slot, and new members take freed slots,
/// the most recently freed first (so the order matches what content tools expect from the
/// original data files). Small tables are searched linearly; larger ones get a hash index,
/// built on the first lookup (several threads may look up at once: each builds its own and
/// the first published wins) or kept up to date by edits.
class Table {
public:
    struct Entry {
        Text key;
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

    Table() = default;
    Table(Table&& other) noexcept;
    Table& operator=(Table&&) = delete;  // as List: a container keeps its own storage
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table();

    int Count() const {
        const Extra* x = m_extra.load(std::memory_order_acquire);
        return static_cast<int>(m_size - (x ? x->free.size() : 0));
    }
    bool Contains(std::string_view key) const { return IndexOf(key) >= 0; }
    /// The member's value, or null when absent.
    const NodePtr* Find(std::string_view key) const;
    /// Replaces the value in its slot, or adds the member. A null value stores the empty node.
    void Set(std::string_view key, NodePtr value);
    bool Remove(std::string_view key);
    void Clear();
    void Reserve(size_t count) {
        if (count > m_cap) Grow(count);
    }
    /// The storage of a parsed document's table.
    bool InArena() const { return m_arena != nullptr; }
    /// Every slot, freed ones (null value) included.
    std::span<const Entry> Slots() const { return {m_data, m_size}; }
    /// The member at a position of the enumeration, or null past the end.
    const Entry* At(int position) const;

    Iterator begin() const { return {m_data, m_data + m_size}; }
    Iterator end() const {
        const Entry* e = m_data + m_size;
        return {e, e};
    }

private:
    friend class Parser;
    friend class Node;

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

    // A parsed table: entries (distinct keys) already in the arena.
    Table(Arena* arena, Entry* entries, uint32_t count)
        : m_data(entries), m_size(count), m_cap(count), m_arena(arena) {}

    int IndexOf(std::string_view key) const;
    int IndexOf(const Extra& x, std::string_view key, uint32_t hash) const;
    const Extra* Index() const;
    Extra& GetExtra();
    void BuildIndex(Extra& x, size_t buckets) const;
    void Unlink(int slot);
    void Grow(size_t n);
    Text CopyKey(std::string_view key);
    void FreeKey(Text key);
    void FreeAll() noexcept;
    static void DeleteExtra(void* p);

    Entry* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_cap = 0;
    Arena* m_arena = nullptr;  // the document's, or null on the heap
    mutable std::atomic<Extra*> m_extra{nullptr};
};

/// A table's counted body.
struct TableBody {
    static void* operator new(size_t n) { return NodePool::Allocate(n); }
    static void operator delete(void* p, size_t n) noexcept { NodePool::Free(p, n); }
    BodyHead head;
    Table table;
};
static_assert(offsetof(TableBody, table) == sizeof(BodyHead));

}  // namespace engine::json
