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

// A value that is neither a string nor a container, written at `out` (kNumberRoom free).
[[gnu::always_inline]] inline char* Printer::PutScalar(char* out, const Node& node) {
    const Node::Raw& v = node.m_raw;
    switch (v.kind) {
        case Node::Kind::NULL_:
            std::memcpy(out, "null", 4);
            return out + 4;
        case Node::Kind::BOOLEAN:
            if (v.bits) {
                std::memcpy(out, "true", 4);
                return out + 4;
            }
            std::memcpy(out, "false", 5);
            return out + 5;
        case Node::Kind::INT:
            return print::WriteSigned(out, node.I());
        case Node::Kind::UINT:
            return print::WriteUnsigned(out, node.U());
        case Node::Kind::LONG:
            return print::WriteSigned(out, static_cast<int64_t>(v.bits));
        case Node::Kind::ULONG:
            return print::WriteUnsigned(out, v.bits);
        case Node::Kind::DOUBLE:
            return print::WriteDouble(out, node.D());
        default:
            return out;
    }
}

[[gnu::always_inline]] inline void Printer::WriteScalar(const Node& node) {
    if (node.m_raw.kind == Node::Kind::STRING) {
        WriteString(
            std::string_view(reinterpret_cast<const char*>(node.m_raw.bits), node.m_raw.size));
        return;
    }
    char* out = Reserve(print::kNumberRoom);
    m_size = static_cast<size_t>(PutScalar(out, node) - m_buf.get());
}

// The value of a member or element whose text (and comma) ends at `out`: a scalar is written
// there, a string after it; a container is left to the caller (true), as is the empty node.
[[gnu::always_inline]] inline bool Printer::FinishValue(char* out, const Node& value) {
    const Node::Kind kind = value.m_raw.kind;
    if (kind != Node::Kind::NONE && kind < Node::Kind::STRING) {
        m_size = static_cast<size_t>(PutScalar(out, value) - m_buf.get());
        return false;
    }
    m_size = static_cast<size_t>(out - m_buf.get());
    if (kind == Node::Kind::ARRAY) {
        // An empty array held once needs no frame (one held twice must still be caught).
        const auto* list = reinterpret_cast<const List*>(value.m_raw.bits + sizeof(BodyHead));
        if (!list->empty() || value.Head()->refs.load(std::memory_order_relaxed) > 1) return true;
        std::memcpy(out, "[]", 2);
        m_size += 2;
        return false;
    }
    if (kind != Node::Kind::STRING) return true;
    WriteString(
        std::string_view(reinterpret_cast<const char*>(value.m_raw.bits), value.m_raw.size));
    return false;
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
        m_stack.push_back({&node, 0, Table::Iterator(nullptr, nullptr),
                           Table::Iterator(nullptr, nullptr), true, false});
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
    m_stack.push_back({&node, 0, table.begin(), table.end(), true, table.InArena()});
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
            if (!m_pretty) {
                // Compact: one reservation for the comma and a scalar.
                for (; at != end; ++at) {
                    char* out = Reserve(1 + print::kNumberRoom);
                    *out = ',';
                    out += !f.first;
                    f.first = false;
                    if (FinishValue(out, *at)) {
                        if (at->kind() == Node::Kind::NONE) return false;
                        child = at++;
                        break;
                    }
                }
            }
            for (; !child && at != end; ++at) {
                Separate(f.first);
                if (at->IsContainer()) {
                    child = at++;
                    break;
                }
                if (at->kind() == Node::Kind::NONE) return false;
                WriteScalar(*at);
            }
            f.index = static_cast<size_t>(at - list.data());
        } else if (!m_pretty) {
            // Compact: one reservation for the comma, the key, the colon and a scalar.
            while (f.member != f.members) {
                const Table::Entry& e = *f.member;
                ++f.member;
                char* out = Reserve(1 + print::QuotedRoom(e.key.size()) + 1 + print::kNumberRoom);
                *out = ',';
                out += !f.first;
                f.first = false;
                out = f.paddedKeys && e.key.size() - 1 < 15
                          ? print::WriteShortQuoted(out, e.key, m_escape)
                          : print::WriteQuoted(out, e.key, m_escape);
                *out++ = ':';
                if (FinishValue(out, e.value)) {
                    if (e.value.kind() == Node::Kind::NONE) return false;
                    child = &e.value;
                    break;
                }
            }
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
