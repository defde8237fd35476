#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace CsvHelper {

/// Key-to-record map of a table that iterates in row order (an array of records, so a
/// 100,000-row table costs no allocation per row). Records keep their place once the table
/// is loaded; callers may hold pointers to them from then on.
///
/// Keys are integers. Tables keyed by ids or by map cells have keys that fill a range (or,
/// for a cell key x × 2^32 + y, a rectangle) nearly without gaps: such a table is indexed
/// by position in that range, one array read per look-up and no hashing; when the rows
/// also come in the range's order with every key once (a map written row by row), a key's
/// position is its record's and no index is kept at all. Others use open addressing.
template <class K, class V>
class CsvRecordMap {
    static_assert(std::is_integral_v<K> && sizeof(K) <= sizeof(int64_t), "integer keys only");

public:
    using Item = std::pair<K, V>;

    /// Room for `n` records without moving any.
    void Reserve(size_t n) {
        m_items.reserve(n);
        m_appended.reserve(n);
        m_reserved = n;
    }

    /// Null when the key is already present: the first record wins.
    V* TryAdd(const K& key, V value) {
        assert(m_indexed == m_items.size() && "Index must follow Append");
        if (m_direct != Direct::None) ToHash();
        if ((m_items.size() + 1) * 2 > m_slots.size())
            Rehash(m_slots.empty() ? std::max<size_t>(16, m_reserved * 2) : m_slots.size() * 2);
        size_t i = Hash(key) & m_mask;
        while (m_slots[i].index != 0) {
            if (m_slots[i].key == key) return nullptr;
            i = (i + 1) & m_mask;
        }
        m_items.emplace_back(key, std::move(value));
        Widen(key);
        m_slots[i] = {key, static_cast<uint32_t>(m_items.size())};
        m_indexed = m_items.size();
        return &m_items.back().second;
    }

    /// Appends an empty record for the caller to fill, without looking its key up yet; for
    /// loading a large table. Index must follow before anything else uses the map.
    V& Append(const K& key) {
        // Room is nearly always reserved: growing is left to a call of its own. The test is
        // push_back's own (end against capacity), so that the compiler drops push_back's
        // growing code here and the call saves no registers. The keys' rectangle waits for
        // Index.
        if (m_items.end() == m_items.begin() + static_cast<std::ptrdiff_t>(m_items.capacity()) ||
            m_appended.size() == m_appended.capacity()) [[unlikely]]
            return AppendGrowing(key);
        m_appended.push_back(key);
        return m_items
            .emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>())
            .second;
    }

    /// Drops the records appended since the last Index.
    void DropAppended() {
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(m_indexed), m_items.end());
        m_appended.clear();
    }

    /// Indexes the records appended since the last Index, in order, with the rule of TryAdd:
    /// a record whose key is already present is dropped after `onDuplicate(n, record)`, n
    /// being its position among the appended ones.
    template <class OnDuplicate>
    void Index(OnDuplicate&& onDuplicate) {
        const size_t first = m_indexed;
        const size_t count = m_items.size();
        if (first == count) return;
        WidenAppended();
        if (FitsDense(count)) {
            if (!IndexInOrder(first, count)) IndexDense(first, onDuplicate);
        } else {
            if (m_direct != Direct::None) ToHash();
            IndexHashed(first, onDuplicate);
        }
        m_reserved = 0;
    }

    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(const K& key) const {
        assert(m_indexed == m_items.size() && "Index must follow Append");
        if (m_direct != Direct::None) {
            const Split s = SplitKey(key);
            const uint64_t col = static_cast<uint64_t>(s.lo - m_minLo);
            const uint64_t row = static_cast<uint64_t>(s.hi - m_minHi);
            if (col >= m_width || row >= m_height) return nullptr;
            const uint64_t at = row * m_strideHi + col * m_strideLo;
            if (m_direct == Direct::InOrder) return &m_items[at].second;
            const uint32_t index = m_dense[at];
            return index == 0 ? nullptr : &m_items[index - 1].second;
        }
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
    // A key as a row and a column: x and y of a cell key x × 2^32 + y (y sign-extended),
    // and 0 and the key itself for any key that fits 32 bits.
    struct Split {
        int64_t hi;
        int64_t lo;
    };
    static Split SplitKey(K key) {
        const uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(key));
        const int32_t lo = static_cast<int32_t>(static_cast<uint32_t>(k));
        // Unsigned, so that no key overflows; hi and lo both fit 32 bits, one pair per key.
        return {static_cast<int64_t>(k - static_cast<uint64_t>(int64_t{lo})) >> 32, lo};
    }

    // The rectangle of every key added so far (a dropped duplicate lies inside anyway).
    void Widen(K key) {
        const Split s = SplitKey(key);
        m_boxHi[0] = std::min(m_boxHi[0], s.hi);
        m_boxHi[1] = std::max(m_boxHi[1], s.hi);
        m_boxLo[0] = std::min(m_boxLo[0], s.lo);
        m_boxLo[1] = std::max(m_boxLo[1], s.lo);
    }

    // Widen for every key waiting for Index, in one pass that keeps the rectangle in
    // registers.
    void WidenAppended() {
        int64_t hi0 = m_boxHi[0], hi1 = m_boxHi[1], lo0 = m_boxLo[0], lo1 = m_boxLo[1];
        for (const K& key : m_appended) {
            const Split s = SplitKey(key);
            hi0 = std::min(hi0, s.hi);
            hi1 = std::max(hi1, s.hi);
            lo0 = std::min(lo0, s.lo);
            lo1 = std::max(lo1, s.lo);
        }
        m_boxHi[0] = hi0;
        m_boxHi[1] = hi1;
        m_boxLo[0] = lo0;
        m_boxLo[1] = lo1;
    }

    [[gnu::noinline]] V& AppendGrowing(const K& key) {
        const size_t room = std::max<size_t>(16, m_items.size() * 2);
        m_items.reserve(std::max(room, m_items.capacity()));
        m_appended.reserve(std::max(room, m_appended.capacity()));
        m_appended.push_back(key);
        return m_items
            .emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>())
            .second;
    }

    // Whether the keys fill their rectangle enough for a direct index: at most about two
    // slots (8 bytes) per record, less than the hash table would take.
    bool FitsDense(size_t count) {
        if (count > std::numeric_limits<uint32_t>::max() - 1) return false;
        const uint64_t limit = 2 * static_cast<uint64_t>(count) + 64;
        const uint64_t width = static_cast<uint64_t>(m_boxLo[1] - m_boxLo[0]) + 1;  // < 2^32
        const uint64_t height = static_cast<uint64_t>(m_boxHi[1] - m_boxHi[0]) + 1;
        if (width > limit || height > limit / width) return false;
        m_minHi = m_boxHi[0];
        m_minLo = m_boxLo[0];
        m_width = width;
        m_height = height;
        return true;
    }

    // Every key of the rectangle once, in the order of its positions (a row's cells side by
    // side, or a column's): the position is the record's, so there is nothing to build, no
    // duplicate to find, and a look-up reads no index. For a first Index only, after
    // FitsDense.
    bool IndexInOrder(size_t first, size_t count) {
        if (first != 0 || count != m_width * m_height) return false;
        // The second key tells which half of a key moves fastest.
        const bool loFirst = count < 2 || SplitKey(m_appended[1]).lo != SplitKey(m_appended[0]).lo;
        const uint64_t strideHi = loFirst ? m_width : 1;
        const uint64_t strideLo = loFirst ? 1 : m_height;
        for (size_t n = 0; n < count; ++n) {
            const Split s = SplitKey(m_appended[n]);
            if (static_cast<uint64_t>(s.hi - m_minHi) * strideHi +
                    static_cast<uint64_t>(s.lo - m_minLo) * strideLo !=
                n)
                return false;
        }
        m_slots = {};
        m_mask = 0;
        m_dense = {};
        m_direct = Direct::InOrder;
        m_strideHi = strideHi;
        m_strideLo = strideLo;
        Trim(count);
        return true;
    }

    template <class OnDuplicate>
    void IndexDense(size_t first, OnDuplicate& onDuplicate) {
        m_slots = {};
        m_mask = 0;
        m_dense.assign(m_width * m_height, 0);
        m_direct = Direct::Dense;
        m_strideHi = m_width;
        m_strideLo = 1;
        const size_t count = m_items.size();
        size_t kept = 0;
        for (size_t n = 0; n < count; ++n) {
            const Split s = SplitKey(n < first ? m_items[n].first : m_appended[n - first]);
            uint32_t& slot = m_dense[static_cast<uint64_t>(s.hi - m_minHi) * m_strideHi +
                                     static_cast<uint64_t>(s.lo - m_minLo)];
            if (slot != 0) {
                // Records indexed earlier have distinct keys: only appended ones land here.
                onDuplicate(n - first, std::as_const(m_items[n].second));
                continue;
            }
            if (kept != n) m_items[kept] = std::move(m_items[n]);
            slot = static_cast<uint32_t>(++kept);
        }
        Trim(kept);
    }

    template <class OnDuplicate>
    void IndexHashed(size_t first, OnDuplicate& onDuplicate) {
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
        Trim(kept);
    }

    void Trim(size_t kept) {
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(kept), m_items.end());
        m_indexed = kept;
        m_appended = {};
    }

    // From the direct index to open addressing, for a key that may lie outside the range.
    void ToHash() {
        m_direct = Direct::None;
        m_dense = {};
        m_width = m_height = 0;
        Rehash(std::max<size_t>(16, m_indexed * 2));
    }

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
    size_t m_indexed = 0;       // m_items before this are indexed; the rest wait for Index
    size_t m_reserved = 0;      // the expected record count, to size the hash table once
    std::vector<K> m_appended;  // the keys waiting for Index (and Widen), side by side
    int64_t m_boxHi[2] = {INT64_MAX, INT64_MIN};  // the keys' rectangle: least and most
    int64_t m_boxLo[2] = {INT64_MAX, INT64_MIN};
    // A direct index by position: (hi - m_minHi) × m_strideHi + (lo - m_minLo) × m_strideLo,
    // into m_dense (record index + 1, 0 empty) or, in order, straight into m_items.
    enum class Direct { None, Dense, InOrder };
    Direct m_direct = Direct::None;
    std::vector<uint32_t> m_dense;
    uint64_t m_strideHi = 0;
    uint64_t m_strideLo = 0;
    int64_t m_minHi = 0;
    int64_t m_minLo = 0;
    uint64_t m_width = 0;
    uint64_t m_height = 0;
};

}  // namespace CsvHelper
