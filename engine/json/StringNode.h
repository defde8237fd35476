#pragma once

#include <cstring>

#include "engine/json/Node.h"

namespace engine::json {

/// Text in UTF-8. A parsed string points into its document's arena; one made in code owns a
/// copy of its text.
class StringNode final : public Node {
public:
    explicit StringNode(std::string_view value) : Node(Kind::STRING) { Assign(value); }
    StringNode(const char* text, uint32_t size, bool owned)
        : Node(Kind::STRING), m_text(text), m_size(size), m_owned(owned) {}
    ~StringNode() override { Free(); }

    Kind GetKind() const override { return Kind::STRING; }
    bool IsString() const override { return true; }
    Text AsString() const override { return text(); }
    std::string ToString() const override { return std::string(text()); }

    Text text() const { return Text(m_text, m_size); }
    /// Replaces the text with an owned copy (for nodes made in code).
    void Assign(std::string_view value) {
        Free();
        m_size = static_cast<uint32_t>(value.size());
        if (value.empty()) {
            m_text = "";
            m_owned = false;
            return;
        }
        char* p = static_cast<char*>(NodePool::Allocate(value.size()));
        std::memcpy(p, value.data(), value.size());
        m_text = p;
        m_owned = true;
    }

private:
    void Free() {
        if (m_owned) NodePool::Free(const_cast<char*>(m_text), m_size);
        m_owned = false;
    }

    const char* m_text = "";
    uint32_t m_size = 0;
    bool m_owned = false;
};

}  // namespace engine::json
