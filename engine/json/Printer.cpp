#include "engine/json/Printer.h"

#include <cstring>

#include "engine/json/ArrayNode.h"
#include "engine/json/BoolNode.h"
#include "engine/json/IntNode.h"
#include "engine/json/LongNode.h"
#include "engine/json/NumberNode.h"
#include "engine/json/PrintText.h"
#include "engine/json/StringNode.h"
#include "engine/json/TableNode.h"
#include "engine/json/UIntNode.h"
#include "engine/json/ULongNode.h"

namespace engine::json {
namespace {

// How many children ahead the printer asks the memory for.
constexpr size_t kAhead = 6;

}  // namespace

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
    switch (node.kind()) {
        case Node::Kind::NULL_:
            std::memcpy(out, "null", 4);
            end = out + 4;
            break;
        case Node::Kind::BOOLEAN:
            if (static_cast<const BoolNode&>(node).b) {
                std::memcpy(out, "true", 4);
                end = out + 4;
            } else {
                std::memcpy(out, "false", 5);
                end = out + 5;
            }
            break;
        case Node::Kind::INT:
            end = print::WriteSigned(out, static_cast<const IntNode&>(node).i);
            break;
        case Node::Kind::UINT:
            end = print::WriteUnsigned(out, static_cast<const UIntNode&>(node).u);
            break;
        case Node::Kind::LONG:
            end = print::WriteSigned(out, static_cast<const LongNode&>(node).l);
            break;
        case Node::Kind::ULONG:
            end = print::WriteUnsigned(out, static_cast<const ULongNode&>(node).ul);
            break;
        case Node::Kind::DOUBLE:
            end = print::WriteDouble(out, static_cast<const NumberNode&>(node).d);
            break;
        case Node::Kind::STRING:
            WriteString(static_cast<const StringNode&>(node).text());
            return;
        default:
            break;
    }
    m_size += static_cast<size_t>(end - out);
}

// Writes the opening of a container and stacks it; false when it was met before. Only a
// container held in more than one place can be met twice, so only those are remembered.
bool Printer::Open(const Node& node, bool remember) {
    if (remember && !m_written.insert(&node).second) return false;
    if (node.kind() == Node::Kind::ARRAY) {
        const auto& list = static_cast<const ArrayNode&>(node).list;
        if (list.empty()) {
            std::memcpy(Reserve(2), "[]", 2);
            m_size += 2;
            return true;
        }
        *Reserve(1) = '[';
        ++m_size;
        for (size_t i = 0; i < kAhead && i < list.size(); ++i)
            __builtin_prefetch(list[i].get());
        m_stack.push_back({&node, 0, Table::Iterator(nullptr, nullptr),
                           Table::Iterator(nullptr, nullptr), nullptr, nullptr, true});
        return true;
    }
    const Table& table = static_cast<const TableNode&>(node).table;
    if (table.Count() == 0) {
        std::memcpy(Reserve(2), "{}", 2);
        m_size += 2;
        return true;
    }
    *Reserve(1) = '{';
    ++m_size;
    const Table::Entry* first = table.Slots().data();
    const Table::Entry* last = first + table.Slots().size();
    const Table::Entry* ahead = first;
    for (; ahead < last && ahead < first + kAhead; ++ahead)
        if (ahead->value) __builtin_prefetch(ahead->value.get());
    m_stack.push_back({&node, 0, table.begin(), table.end(), ahead, last, true});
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
    m_written.insert(&root);
    if (!Open(root, false)) return false;
    while (!m_stack.empty()) {
        Frame& f = m_stack.back();
        const Node* child;
        if (f.node->kind() == Node::Kind::ARRAY) {
            const auto& list = static_cast<const ArrayNode*>(f.node)->list;
            if (f.index == list.size()) {
                m_stack.pop_back();
                if (m_pretty) NewLine(m_stack.size());
                *Reserve(1) = ']';
                ++m_size;
                continue;
            }
            if (!f.first) {
                *Reserve(1) = ',';
                ++m_size;
            }
            f.first = false;
            if (m_pretty) NewLine(m_stack.size());
            // Nodes live apart: ask for the ones a few steps ahead while this one is written.
            if (f.index + kAhead < list.size()) __builtin_prefetch(list[f.index + kAhead].get());
            child = list[f.index++].get();
        } else {
            if (f.member == f.members) {
                m_stack.pop_back();
                if (m_pretty) NewLine(m_stack.size());
                *Reserve(1) = '}';
                ++m_size;
                continue;
            }
            if (!f.first) {
                *Reserve(1) = ',';
                ++m_size;
            }
            f.first = false;
            if (m_pretty) NewLine(m_stack.size());
            const Table::Entry& e = *f.member;
            ++f.member;
            if (f.ahead < f.aheadEnd) {
                if (f.ahead->value) __builtin_prefetch(f.ahead->value.get());
                ++f.ahead;
            }
            WriteString(e.key);
            if (m_pretty) {
                std::memcpy(Reserve(2), ": ", 2);
                m_size += 2;
            } else {
                *Reserve(1) = ':';
                ++m_size;
            }
            child = e.value.get();
        }
        // `f` may dangle from here on: Open pushes onto the stack.
        if (!child || child->kind() == Node::Kind::NONE) return false;
        if (child->IsContainer()) {
            if (!Open(*child, child->UseCount() > 1)) return false;
        } else {
            WriteScalar(*child);
        }
    }
    return true;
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
