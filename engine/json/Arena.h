#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::json {

class Node;

/// The memory of one parsed document: the bodies of its arrays and tables, their slots, its
/// keys and its strings, bump-allocated in chunks and freed all at once. The first chunk is
/// sized to the document (4 KB for a small one), the others take 64 KB. The count is
/// of references from outside the document (NodePtr copies, other trees): links between the
/// document's own values do not count, so dropping the last outside reference frees it.
/// Values of other trees stored in the document are held (counted) until they are taken out
/// again or the document goes.
class Arena {
public:
    static constexpr size_t kChunk = 64 * 1024;

    static constexpr size_t kFirstChunkMin = 4 * 1024;
    /// Larger blocks get an allocation of their own, with the arena's address in the word
    /// before the block.
    static constexpr size_t kBigBlock = kChunk / 4;
    static constexpr bool IsBig(size_t n) { return ((n + 7) & ~size_t{7}) > kBigBlock; }
    /// Every chunk keeps this much free at its end, so a block of a chunk (every key and short
    /// string of a document) can be read as one 16-byte word from its start.
    static constexpr size_t kReadSlack = 16;

    /// A new arena with a count of one; `expected` bytes size its first chunk.
    static Arena* Create(size_t expected);
    /// The arena of a block in one of its chunks: every chunk is aligned to its own size
    /// (2^shift, which a string's slot keeps), and its first word names the arena.
    static Arena* Of(const void* p, unsigned shift) {
        const uintptr_t mask = (uintptr_t{1} << shift) - 1;
        return *reinterpret_cast<Arena* const*>(reinterpret_cast<uintptr_t>(p) & ~mask);
    }
    /// log2 of the size of the chunk the last Allocate took from (blocks too large for a
    /// chunk excepted).
    uint8_t Shift() const { return m_shift; }

    void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) Drop();
    }
    /// Forgets one count without freeing: the caller knows another remains.
    void Forget() noexcept { m_refs.fetch_sub(1, std::memory_order_relaxed); }

    /// 8-byte aligned memory for the parse that fills the arena (one thread).
    void* Allocate(size_t n) {
        n = (n + 7) & ~size_t{7};
        if (static_cast<size_t>(m_end - m_at) >= n) {
            void* p = m_at;
            m_at += n;
            return p;
        }
        return AllocateSlow(n);
    }
    /// The same for edits after the parse, which may come from several threads at once
    /// when they edit separate parts of one document.
    void* AllocateLocked(size_t n);
    const char* CopyText(const char* text, size_t n, bool locked);

    /// Holds the counted reference of a value (a slot's 16 bytes) of another tree stored in
    /// this document.
    void Hold(const void* slot);
    /// Gives back one such reference (the value is released).
    void Unhold(const void* slot);
    /// Frees `p` with `free` when the arena goes (used for lazily built lookup indexes).
    void Own(void* p, void (*free)(void*));

private:
    struct Chunk {
        Arena* arena;
        Chunk* next;
        size_t size;
    };

    Arena() = default;
    ~Arena();
    void* AllocateSlow(size_t n);
    void Drop() noexcept;

    std::atomic<uint32_t> m_refs{1};
    char* m_at = nullptr;
    char* m_end = nullptr;
    uint8_t m_shift = 0;
    Chunk* m_chunks = nullptr;
    std::vector<void*> m_big;  // blocks too large for a chunk (never container bodies)
    std::mutex m_lock;         // edits, holds and owned blocks
    struct Held {
        uint64_t slot[2];
        uint32_t count;
    };
    std::unordered_map<uint64_t, Held> m_held;  // by the slot's payload (a text or a body)
    std::vector<std::pair<void*, void (*)(void*)>> m_owned;
};

}  // namespace engine::json
