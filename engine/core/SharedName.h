#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Immutable text held by reference: copies share one block, so the thousand copies of a
/// template hold its names once, and an object pays a pointer for a name or tag. Text read
/// from package files is interned (one block per distinct text while any holds it); text
/// made in code gets a block of its own, shared by its copies.
class SharedName {
public:
    SharedName() = default;
    explicit SharedName(std::string text);
    /// The one block of this text among interned names.
    static SharedName Intern(std::string_view text);

    SharedName(const SharedName& other) noexcept : m_block(other.m_block) { Retain(); }
    SharedName(SharedName&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    SharedName& operator=(const SharedName& other) noexcept;
    SharedName& operator=(SharedName&& other) noexcept;
    SharedName& operator=(std::string text) { return *this = SharedName(std::move(text)); }
    SharedName& operator=(const char* text) { return *this = SharedName(std::string(text)); }
    ~SharedName() { Release(); }

    const std::string& str() const { return m_block ? m_block->text : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    bool operator==(const SharedName& o) const { return m_block == o.m_block || str() == o.str(); }
    bool operator==(std::string_view text) const { return str() == text; }

private:
    struct Block {
        std::atomic<uint32_t> refs{1};
        bool interned = false;
        std::string text;
    };
    static const std::string& Empty();
    void Retain() const {
        if (m_block) m_block->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release();

    Block* m_block = nullptr;
};

}  // namespace engine
