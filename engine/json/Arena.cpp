/*
 * Builds and frees the memory of one document. Create puts the arena inside its own first chunk;
 * Allocate then takes from the current chunk, and AllocateSlow adds a chunk or a separate big
 * block when the request does not fit. Chunks are linked newest first, so the one holding the
 * arena comes last. Drop runs once the count reaches zero: it releases what the document held,
 * then owned blocks, big blocks and chunks.
 */
#include "engine/json/Arena.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/json/Node.h"

namespace engine::json {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepChunks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepChunks = false;
#else
constexpr bool kKeepChunks = true;
#endif
#else
constexpr bool kKeepChunks = true;
#endif

// Freed chunks kept for the next document (up to 8 MB), so parsing one after another does
// not map and unmap memory each time. Under AddressSanitizer every chunk goes back at once.
struct ChunkCache {
    std::mutex lock;
    std::vector<void*> free;
};

ChunkCache& Cache() {
    static ChunkCache* cache = new ChunkCache;  // never destroyed: documents may go at exit
    return *cache;
}

constexpr size_t kCachedChunks = 128;

void* NewChunk(size_t size) {
    // Only full-size chunks are reused; a smaller first chunk goes straight to and from the
    // system.
    if (kKeepChunks && size == Arena::kChunk) {
        ChunkCache& c = Cache();
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.free.empty()) {
            void* p = c.free.back();
            c.free.pop_back();
            return p;
        }
    }
    // The alignment equals the size, so Arena::Of can clear an address's low bits to reach the
    // chunk's first word.
    void* p = std::aligned_alloc(size, size);
    if (!p) throw std::bad_alloc();
    return p;
}

void FreeChunk(void* p, size_t size) {
    if (kKeepChunks && size == Arena::kChunk) {
        ChunkCache& c = Cache();
        std::lock_guard<std::mutex> hold(c.lock);
        if (c.free.size() < kCachedChunks) {
            c.free.push_back(p);
            return;
        }
    }
    std::free(p);
}

}  // namespace

// The arena lives at the start of its own first chunk.
Arena* Arena::Create(size_t expected) {
    // Rounds up to a power of two within limits: 5000 gives 8192, 0 gives 4096 and 100000 gives
    // 65536.
    const size_t size =
        std::clamp(std::bit_ceil(std::max<size_t>(expected, 1)), kFirstChunkMin, kChunk);
    void* chunk = NewChunk(size);
    auto* c = static_cast<Chunk*>(chunk);
    char* at = static_cast<char*>(chunk) + ((sizeof(Chunk) + sizeof(Arena) + 15) & ~size_t{15});
    auto* a = new (static_cast<char*>(chunk) + sizeof(Chunk)) Arena();
    c->arena = a;
    c->next = nullptr;
    c->size = size;
    a->m_chunks = c;
    a->m_at = at;
    a->m_end = static_cast<char*>(chunk) + size;
    a->m_shift = static_cast<uint8_t>(std::countr_zero(size));
    return a;
}

Arena::~Arena() = default;

void* Arena::AllocateSlow(size_t n) {
    if (n > kBigBlock) {
        // One extra word in front holds the arena's address; callers get the address after it.
        auto* p = static_cast<Arena**>(::operator new(n + sizeof(Arena*)));
        *p = this;
        m_big.push_back(p);
        return p + 1;
    }
    // What is left of the old chunk goes unused; n is at most 16 KB here, so it fits a new chunk.
    auto* c = static_cast<Chunk*>(NewChunk(kChunk));
    c->arena = this;
    c->next = m_chunks;
    c->size = kChunk;
    m_chunks = c;
    m_shift = static_cast<uint8_t>(std::countr_zero(kChunk));
    m_at = reinterpret_cast<char*>(c) + sizeof(Chunk);
    m_end = reinterpret_cast<char*>(c) + kChunk;
    void* p = m_at;
    m_at += n;
    return p;
}

void* Arena::AllocateLocked(size_t n) {
    std::lock_guard<std::mutex> hold(m_lock);
    return Allocate(n);
}

const char* Arena::CopyText(const char* text, size_t n, bool locked) {
    if (n == 0) return "";
    char* p = static_cast<char*>(locked ? AllocateLocked(n) : Allocate(n));
    std::memcpy(p, text, n);
    return p;
}

void Arena::Hold(const void* slot) {
    Held h;
    std::memcpy(h.slot, slot, sizeof h.slot);
    std::lock_guard<std::mutex> hold(m_lock);
    // The count moves in from the slot; the same text or body held twice is one entry with a count
    // of 2.
    ++m_held.try_emplace(h.slot[0], Held{{h.slot[0], h.slot[1]}, 0}).first->second.count;
}

void Arena::Unhold(const void* slot) {
    Node::Raw raw;
    std::memcpy(&raw, slot, sizeof raw);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_held.find(raw.bits);
        if (it == m_held.end()) return;
        if (--it->second.count == 0) m_held.erase(it);
    }
    // Released outside the lock, since this may free another whole tree.
    Node::Release(raw);
}

void Arena::Own(void* p, void (*free)(void*)) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_owned.emplace_back(p, free);
}

void Arena::Drop() noexcept {
    // What the document held of other trees goes first: it may free other arenas in turn.
    for (auto& [bits, held] : m_held) {
        Node::Raw raw;
        std::memcpy(&raw, held.slot, sizeof raw);
        for (uint32_t i = 0; i < held.count; ++i)
            Node::Release(raw);
    }
    for (auto& [p, free] : m_owned)
        free(p);
    for (void* p : m_big)
        ::operator delete(p);
    Chunk* c = m_chunks;
    // The list head was copied to c first, because the destructor ends m_chunks, and the members'
    // storage goes with the chunk freed last.
    this->~Arena();  // lives in the last chunk of the list
    while (c) {
        Chunk* next = c->next;
        FreeChunk(c, c->size);
        c = next;
    }
}

}  // namespace engine::json
