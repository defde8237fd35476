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
        name.m_block = static_cast<Block*>(it->second);
        name.Retain();
        return name;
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
    if (!block) return;
    if (!block->interned) {
        if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
        return;
    }
    // Counted down under the lock that Intern counts up under, so the last holder of an
    // interned block is never raced by a new one.
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    pool.blocks.erase(block->text);
    delete block;
}

}  // namespace engine
