#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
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

/// The storage behind a table's CsvLists: one block per load, sized up front for every
/// item the load can add, so that no block ever moves and no earlier view dangles.
template <class T>
class CsvListStore {
public:
    /// Starts a block with room for `bound` items.
    void Begin(size_t bound) {
        m_blocks.emplace_back().reserve(bound);
        m_blockData = m_blocks.back().data();
    }
    /// The block being filled; append items to it, then take their list with Since.
    std::vector<T>& Items() { return m_blocks.back(); }
    /// The items appended to the block since it held `first` items.
    CsvList<T> Since(size_t first) {
        std::vector<T>& items = m_blocks.back();
        assert(items.data() == m_blockData && "the block outgrew its bound");
        return {items.data() + first, items.size() - first};
    }

private:
    std::vector<std::vector<T>> m_blocks;
    const T* m_blockData = nullptr;
};

}  // namespace CsvHelper
