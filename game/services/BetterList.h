#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <utility>

namespace game {

/// Growable array list with its storage open to callers: `buffer` holds `Capacity()`
/// slots, of which the first `size` are in use. Slots past `size` may keep old values
/// after Clear.
template <class T>
class BetterList {
public:
    /// Positive when left belongs after right.
    using CompareFunc = std::function<int(const T& left, const T& right)>;

    std::unique_ptr<T[]> buffer;  // null until the first growth
    int size = 0;

    BetterList() = default;
    BetterList(const BetterList&) = delete;
    BetterList& operator=(const BetterList&) = delete;
    BetterList(BetterList&&) noexcept = default;
    BetterList& operator=(BetterList&&) noexcept = default;
    virtual ~BetterList() = default;

    int Capacity() const { return buffer ? m_capacity : 0; }

    T& operator[](int i) { return buffer[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return buffer[static_cast<size_t>(i)]; }

    void Add(T item) {
        if (!buffer || size == m_capacity) AllocateMore();
        buffer[static_cast<size_t>(size++)] = std::move(item);
    }

    /// Indexes outside [0, size) append.
    void Insert(int index, T item) {
        if (!buffer || size == m_capacity) AllocateMore();
        if (index < 0 || index >= size) {
            buffer[static_cast<size_t>(size++)] = std::move(item);
            return;
        }
        for (int i = size; i > index; --i)
            At(i) = std::move(At(i - 1));
        At(index) = std::move(item);
        ++size;
    }

    void RemoveAt(int index) {
        if (!buffer || index < 0 || index >= size) return;
        --size;
        for (int i = index; i < size; ++i)
            At(i) = std::move(At(i + 1));
        At(size) = T{};
    }

    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    int IndexOf(const T& item) const {
        if (!buffer) return -1;
        for (int i = 0; i < size; ++i)
            if (buffer[static_cast<size_t>(i)] == item) return i;
        return -1;
    }

    /// The last element, or a default value when there is none.
    T Pop() {
        if (!buffer || size == 0) return T{};
        T last = std::move(At(--size));
        At(size) = T{};
        return last;
    }

    void Clear() { size = 0; }

    void Release() {
        buffer.reset();
        m_capacity = 0;
        size = 0;
    }

    void Trim() {
        if (size == 0) {
            Release();
        } else if (size < m_capacity) {
            Reallocate(size);
        }
    }

    /// Trims, then returns the storage itself (shared with the list); empty when null.
    std::span<T> ToArray() {
        Trim();
        if (!buffer) return {};
        return {buffer.get(), static_cast<size_t>(size)};
    }

    void AddRange(const BetterList& temp) {
        if (temp.size == 0) return;
        const int needed = size + temp.size;
        if (Capacity() < needed) Reallocate(needed);
        for (int i = 0; i < temp.size; ++i)
            At(size + i) = temp[i];
        size = needed;
    }

    /// Stable bubble sort with a moving start: equal elements keep their order.
    void Sort(const CompareFunc& comparer) {
        int start = 0;
        while (start < size - 1) {
            bool changed = false;
            int nextStart = start;
            for (int i = start; i < size - 1; ++i) {
                if (comparer(At(i), At(i + 1)) > 0) {
                    std::swap(At(i), At(i + 1));
                    changed = true;
                } else if (!changed) {
                    nextStart = i == 0 ? 0 : i - 1;
                }
            }
            if (!changed) return;
            start = nextStart;
        }
    }

    /// Walks while the index is below the current size (read again at each step), so
    /// elements added during the walk are visited.
    class Iterator {
    public:
        Iterator(BetterList* list, int index) : m_list(list), m_index(index) {}
        T& operator*() const { return (*m_list)[m_index]; }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator&) const { return m_list->buffer && m_index < m_list->size; }

    private:
        BetterList* m_list;
        int m_index;
    };
    Iterator begin() { return {this, 0}; }
    Iterator end() { return {this, 0}; }

private:
    T& At(int i) { return buffer[static_cast<size_t>(i)]; }

    void AllocateMore() { Reallocate(buffer ? std::max(m_capacity * 2, 32) : 32); }

    void Reallocate(int capacity) {
        auto fresh = std::make_unique<T[]>(static_cast<size_t>(capacity));
        for (int i = 0; i < size; ++i)
            fresh[static_cast<size_t>(i)] = std::move(At(i));
        buffer = std::move(fresh);
        m_capacity = capacity;
    }

    int m_capacity = 0;
};

}  // namespace game
