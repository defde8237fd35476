#include "engine/core/SharedName.h"

#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// The interned blocks by their text. Never freed: a block may go after every static.
struct Pool {
    std::mutex lock;
    std::unordered_map<std::string_view, void*> blocks;
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

SharedName::SharedName(std::string text) {
    if (text.empty()) return;
    m_block = new Block;
    m_block->text = std::move(text);
}

SharedName SharedName::Intern(std::string_view text) {
    SharedName name;
    if (text.empty()) return name;
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    auto it = pool.blocks.find(text);
    if (it != pool.blocks.end()) {
        // A block whose last holder is letting it go is never taken back: that holder frees it.
        auto* block = static_cast<Block*>(it->second);
        uint32_t refs = block->refs.load(std::memory_order_relaxed);
        while (refs != 0 &&
               !block->refs.compare_exchange_weak(refs, refs + 1, std::memory_order_relaxed)) {
        }
        if (refs != 0) {
            name.m_block = block;
            return name;
        }
        pool.blocks.erase(it);
    }
    name.m_block = new Block;
    name.m_block->interned = true;
    name.m_block->text = std::string(text);
    pool.blocks.emplace(name.m_block->text, name.m_block);
    return name;
}

SharedName& SharedName::operator=(const SharedName& other) noexcept {
    other.Retain();
    Release();
    m_block = other.m_block;
    return *this;
}

SharedName& SharedName::operator=(SharedName&& other) noexcept {
    if (this != &other) {
        Release();
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

const std::string& SharedName::Empty() {
    static const std::string empty;
    return empty;
}

void SharedName::Release() {
    Block* block = m_block;
    m_block = nullptr;
    if (!block || block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (block->interned) {
        Pool& pool = ThePool();
        const std::lock_guard<std::mutex> hold(pool.lock);
        // Intern may have put a fresh block in its place already.
        if (auto it = pool.blocks.find(block->text); it != pool.blocks.end() && it->second == block)
            pool.blocks.erase(it);
    }
    delete block;
}

}  // namespace engine
