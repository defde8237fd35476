#include "engine/json/NodePool.h"

#include <mutex>
#include <vector>

namespace engine::json {
namespace {

using Block = NodePool::Block;
constexpr size_t kClasses = NodePool::kClasses;
constexpr size_t kSlabBytes = 64 * 1024;

constexpr size_t BlockSize(size_t cls) {
    return cls == 0 ? 8 : cls <= 8 ? cls * 8 : 64 + (cls - 8) * 16;
}

// Blocks of finished threads, and every slab (kept reachable: blocks are never returned).
struct Shared {
    std::mutex lock;
    Block* orphans[kClasses] = {};
    std::vector<void*> slabs;
};

Shared& Global() {
    static Shared* shared = new Shared;  // never destroyed: blocks may be freed during exit
    return *shared;
}

void Push(Block*& list, void* p) {
    auto* b = static_cast<Block*>(p);
    b->next = list;
    list = b;
}

}  // namespace

// Hands the thread's free blocks to the others when the thread ends.
struct NodePool::Reaper {
    volatile bool on = false;
    ~Reaper() {
        Shared& g = Global();
        std::lock_guard<std::mutex> hold(g.lock);
        for (size_t c = 0; c < kClasses; ++c) {
            while (Block* b = t_local.free[c]) {
                t_local.free[c] = b->next;
                Push(g.orphans[c], b);
            }
        }
        t_local.dead = true;
    }
};

namespace {

thread_local NodePool::Reaper t_reaper;

}  // namespace

void NodePool::Arm() {
    t_local.armed = true;
    t_reaper.on = true;  // constructs it, so its destructor runs at thread exit
}

namespace {

// Fills `list` from the orphans or a new slab; holds the global lock.
void Refill(Shared& g, Block*& list, size_t cls) {
    if (g.orphans[cls]) {
        list = g.orphans[cls];
        g.orphans[cls] = nullptr;
        return;
    }
    const size_t size = BlockSize(cls);
    char* slab = static_cast<char*>(::operator new(kSlabBytes));
    g.slabs.push_back(slab);
    for (size_t off = kSlabBytes / size * size; off >= size; off -= size)
        Push(list, slab + off - size);
}

}  // namespace

void* NodePool::AllocateSmall(size_t cls) {
    Local& l = t_local;
    if (Block* b = l.free[cls]) {
        l.free[cls] = b->next;
        return b;
    }
    Shared& g = Global();
    std::lock_guard<std::mutex> hold(g.lock);
    if (l.dead) {
        Block* list = g.orphans[cls];
        if (!list) Refill(g, list, cls);
        g.orphans[cls] = list->next;
        return list;
    }
    if (!l.armed) Arm();
    Refill(g, l.free[cls], cls);
    Block* b = l.free[cls];
    l.free[cls] = b->next;
    return b;
}

void NodePool::FreeSmall(void* p, size_t cls) noexcept {
    Local& l = t_local;
    if (l.dead) {
        Shared& g = Global();
        std::lock_guard<std::mutex> hold(g.lock);
        Push(g.orphans[cls], p);
        return;
    }
    if (!l.armed) Arm();
    Push(l.free[cls], p);
}

}  // namespace engine::json
