#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace CsvHelper {

/// A record's list of items (integers, event pairs) as a read-only view into storage its
/// table owns: the large tables hold hundreds of thousands of such lists, and one vector
/// each would be one allocation each. Valid as long as the table.
template <class T>
class CsvList {
public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = const T*;
    using size_type = size_t;

    CsvList() = default;
    CsvList(const T* data, size_t size) : m_data(data), m_size(static_cast<uint32_t>(size)) {}

    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](size_t i) const { return m_data[i]; }
    const T* data() const { return m_data; }

private:
    const T* m_data = nullptr;
    uint32_t m_size = 0;
};

/// The storage behind a table's CsvLists: blocks that never move once items are in them
/// (a full block is left as it is and a larger one started), so no list ever dangles.
template <class T>
class CsvListStore {
public:
    /// Copies the items in and gives their list.
    CsvList<T> Add(const T* items, size_t n) {
        if (n == 0) return {};
        std::copy(items, items + n, Prepare(n));
        return Commit(n);
    }
    CsvList<T> Add(const std::vector<T>& items) { return Add(items.data(), items.size()); }

    /// Room for up to `n` items, to build a list in place: write them from the pointer
    /// given, then Commit how many were written. Nothing else may use the store in between.
    T* Prepare(size_t n) {
        if (n == 0) return nullptr;
        if (static_cast<size_t>(m_end - m_next) < n) {
            const size_t capacity = std::max({n, m_capacity * 2, kFirstBlock});
            m_blocks.emplace_back(static_cast<T*>(::operator new(capacity * sizeof(T))));
            m_next = m_blocks.back().get();
            m_end = m_next + capacity;
            m_capacity = capacity;
        }
        return m_next;
    }
    CsvList<T> Commit(size_t n) {
        if (n == 0) return {};
        const T* first = m_next;
        m_next += n;
        return {first, n};
    }

private:
    // Blocks are raw memory: items are written before they are read, and a default
    // constructor that fills (event pairs start as -1) would write every block twice.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T> &&
                  alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    struct FreeBlock {
        void operator()(T* p) const { ::operator delete(p); }
    };
    static constexpr size_t kFirstBlock = 256;
    // The fill point lives here, not beside its block in the heap: a table loads on its own
    // thread, and a word it writes per row must not share a cache line with another's.
    std::vector<std::unique_ptr<T, FreeBlock>> m_blocks;
    T* m_next = nullptr;  // the free part of the last block
    T* m_end = nullptr;
    size_t m_capacity = 0;  // of the last block
};

}  // namespace CsvHelper
