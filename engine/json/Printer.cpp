#include "engine/json/Printer.h"

#include <cstring>

#include "engine/json/PrintText.h"

namespace engine::json {

std::string Printer::NumberText(double d) {
    char text[print::kNumberRoom];
    return std::string(text, print::WriteDouble(text, d));
}

void Printer::Grow(size_t n) {
    size_t cap = m_cap ? m_cap * 2 : 4096;
    while (cap - m_size < n)
        cap *= 2;
    std::unique_ptr<char[]> fresh(new char[cap]);
    if (m_size) std::memcpy(fresh.get(), m_buf.get(), m_size);
    m_buf = std::move(fresh);
    m_cap = cap;
}

void Printer::NewLine(size_t depth) {
    char* out = Reserve(depth + 1);
    *out = '\n';
    std::memset(out + 1, '\t', depth);
    m_size += depth + 1;
}

// Both are inlined into the walk: a call per value is a good share of printing small values.
[[gnu::always_inline]] inline void Printer::WriteString(std::string_view s) {
    char* out = Reserve(print::QuotedRoom(s.size()));
    m_size += static_cast<size_t>(print::WriteQuoted(out, s, m_escape) - out);
}

[[gnu::always_inline]] inline void Printer::WriteScalar(const Node& node) {
    char* out = Reserve(print::kNumberRoom);
    char* end = out;
    const Node::Raw& v = node.m_raw;
    switch (v.kind) {
        case Node::Kind::NULL_:
            std::memcpy(out, "null", 4);
            end = out + 4;
            break;
        case Node::Kind::BOOLEAN:
            if (v.bits) {
                std::memcpy(out, "true", 4);
                end = out + 4;
            } else {
                std::memcpy(out, "false", 5);
                end = out + 5;
            }
            break;
        case Node::Kind::INT:
            end = print::WriteSigned(out, node.I());
            break;
        case Node::Kind::UINT:
            end = print::WriteUnsigned(out, node.U());
            break;
        case Node::Kind::LONG:
            end = print::WriteSigned(out, static_cast<int64_t>(v.bits));
            break;
        case Node::Kind::ULONG:
            end = print::WriteUnsigned(out, v.bits);
            break;
        case Node::Kind::DOUBLE:
            end = print::WriteDouble(out, node.D());
            break;
        case Node::Kind::STRING:
            WriteString(std::string_view(reinterpret_cast<const char*>(v.bits), v.size));
            return;
        default:
            break;
    }
    m_size += static_cast<size_t>(end - out);
}

// Writes the opening of a container and stacks it; false when it was met before. Only a
// container held in more than one place can be met twice, so only those are remembered.
bool Printer::Open(const Node& node, bool remember) {
    if (remember && !m_written.insert(node.m_raw.bits).second) return false;
    if (node.kind() == Node::Kind::ARRAY) {
        const List& list = node.AsArray();
        if (list.empty()) {
            std::memcpy(Reserve(2), "[]", 2);
            m_size += 2;
            return true;
        }
        *Reserve(1) = '[';
        ++m_size;
        m_stack.push_back(
            {&node, 0, Table::Iterator(nullptr, nullptr), Table::Iterator(nullptr, nullptr), true});
        return true;
    }
    const Table& table = node.AsTable();
    if (table.Count() == 0) {
        std::memcpy(Reserve(2), "{}", 2);
        m_size += 2;
        return true;
    }
    *Reserve(1) = '{';
    ++m_size;
    m_stack.push_back({&node, 0, table.begin(), table.end(), true});
    return true;
}

bool Printer::Write(const Node& root) {
    m_size = 0;
    m_stack.clear();
    m_written.clear();
    if (root.kind() == Node::Kind::NONE) return false;
    if (!root.IsContainer()) {
        WriteScalar(root);
        return true;
    }
    // A cycle back to the root may pass through a single reference: always remember it.
    m_written.insert(root.m_raw.bits);
    if (!Open(root, false)) return false;
    // Each turn writes the current container's scalars in one run, up to its next container
    // (opened, and continued on the next turn) or its end (closed).
    while (!m_stack.empty()) {
        Frame& f = m_stack.back();
        const Node* child = nullptr;
        if (f.node->kind() == Node::Kind::ARRAY) {
            const List& list = f.node->AsArray();
            const NodePtr* at = list.data() + f.index;
            const NodePtr* const end = list.data() + list.size();
            for (; at != end; ++at) {
                Separate(f.first);
                if (at->IsContainer()) {
                    child = at++;
                    break;
                }
                if (at->kind() == Node::Kind::NONE) return false;
                WriteScalar(*at);
            }
            f.index = static_cast<size_t>(at - list.data());
        } else {
            for (; f.member != f.members;) {
                Separate(f.first);
                const Table::Entry& e = *f.member;
                ++f.member;
                WriteString(e.key);
                if (m_pretty) {
                    std::memcpy(Reserve(2), ": ", 2);
                    m_size += 2;
                } else {
                    *Reserve(1) = ':';
                    ++m_size;
                }
                if (e.value.IsContainer()) {
                    child = &e.value;
                    break;
                }
                if (e.value.kind() == Node::Kind::NONE) return false;
                WriteScalar(e.value);
            }
        }
        if (!child) {
            const char close = f.node->kind() == Node::Kind::ARRAY ? ']' : '}';
            m_stack.pop_back();
            if (m_pretty) NewLine(m_stack.size());
            *Reserve(1) = close;
            ++m_size;
            continue;
        }
        // `f` may dangle from here on: Open pushes onto the stack.
        if (!Open(*child, child->Head()->refs.load(std::memory_order_relaxed) > 1)) return false;
    }
    return true;
}

// The comma before every element or member but the first, and in pretty form its line.
void Printer::Separate(bool& first) {
    if (!first) {
        *Reserve(1) = ',';
        ++m_size;
    }
    first = false;
    if (m_pretty) NewLine(m_stack.size());
}

bool Printer::Append(const Node& node, std::string& out) {
    const bool ok = Write(node);
    m_written.clear();
    if (ok) out.append(m_buf.get(), m_size);
    return ok;
}

std::optional<std::string> Printer::String(const Node& node) {
    const bool ok = Write(node);
    m_written.clear();
    if (!ok) return std::nullopt;
    return std::string(m_buf.get(), m_size);
}

std::optional<std::string> Printer::String(const NodePtr& node) {
    if (!node) return std::nullopt;
    return String(*node);
}

std::optional<std::vector<uint8_t>> Printer::Bytes(const Node& node) {
    const bool ok = Write(node);
    m_written.clear();
    if (!ok) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(m_buf.get());
    return std::vector<uint8_t>(p, p + m_size);
}

}  // namespace engine::json
