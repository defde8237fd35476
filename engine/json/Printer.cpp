#include "engine/json/Printer.h"

#include <algorithm>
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
        case Node::Kind::INT: {
            const uint32_t u = node.U();
            const bool negative = node.I() < 0;
            *out = '-';
            return print::WriteUnsigned32(out + negative, negative ? 0 - u : u);
        }
        case Node::Kind::UINT:
            return print::WriteUnsigned32(out, node.U());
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

// Room for n bytes at `out`, where the storage ends at `limit`: the compact walk keeps both
// in locals (a store through char* could be a store to any member, so members would be
// read again after every byte written).
[[gnu::always_inline]] inline char* Printer::Room(char* out, char*& limit, size_t n) {
    if (static_cast<size_t>(limit - out) >= n) return out;
    m_size = static_cast<size_t>(out - m_buf.get());
    Grow(n);
    limit = m_buf.get() + m_cap;
    return m_buf.get() + m_size;
}

// A member's or an element's value and a comma after it at `out` (kNumberRoom free): false
// when it is written, true for a container or the empty node, which the caller deals with.
template <bool escape>
[[gnu::always_inline]] inline bool Printer::PutValue(char*& out, char*& limit, const Node& value) {
    const Node::Raw& v = value.m_raw;
    // Tests in the order of what small tables hold most, not a jump table: the kinds
    // follow each other in patterns that conditional branches are better at predicting.
    const Node::Kind kind = v.kind;
    if (static_cast<uint8_t>(static_cast<uint8_t>(kind) - 1) >= 8) return true;
    if (kind == Node::Kind::INT) {
        const uint32_t u = value.U();
        const bool negative = value.I() < 0;
        *out = '-';
        out = print::WriteUnsigned32(out + negative, negative ? 0 - u : u);
    } else if (kind == Node::Kind::NULL_) {
        std::memcpy(out, "null,", 5);
        out += 5;
        return false;
    } else if (kind == Node::Kind::STRING) {
        const std::string_view s(reinterpret_cast<const char*>(v.bits), v.size);
        out = Room(out, limit, print::QuotedRoom(s.size()) + 1);
        // A short string in a chunk of its document may be read as 16 or 32 bytes.
        out = static_cast<uint8_t>(v.flags - 1) < Node::kShiftMask && s.size() - 1 < 31
                  ? print::WriteShortQuoted(out, s, escape)
                  : print::WriteQuoted(out, s, escape);
    } else if (kind == Node::Kind::DOUBLE) {
        out = print::WriteDouble(out, value.D());
    } else {
        out = PutScalar(out, value);
    }
    *out++ = ',';
    return false;
}

// Every value is followed by a comma; closing a container writes its bracket over the last
// one, so no value asks whether it is the first.
template <bool escape>
bool Printer::WalkCompact(const Node& root) {
    char* out = m_buf.get() + m_size;
    char* limit = m_buf.get() + m_cap;
    // The container being written lives in these locals; the stack holds the ones it is in.
    bool table = false;
    const char* at = nullptr;
    const char* end = nullptr;
    bool paddedKeys = false;
    const Node* child = &root;
    // The stack in locals too: its storage is the vector's, grown when full.
    m_stack.resize(std::max<size_t>(m_stack.capacity(), 16));
    Frame* base = m_stack.data();
    Frame* top = base;
    Frame* full = base + m_stack.size();
    for (;;) {
        if (child) {
            // Open `child`. Only a container held in more than one place can be met twice, so
            // only those are remembered; the root is remembered by the caller.
            const Node::Raw& raw = child->m_raw;
            if (child != &root && child->Head()->refs.load(std::memory_order_relaxed) > 1 &&
                !m_written.insert(raw.bits).second)
                return false;
            const char* from;
            const char* to;
            const bool isTable = raw.kind == Node::Kind::TABLE;
            bool padded = false;
            if (isTable) {
                const auto* t = reinterpret_cast<const Table*>(raw.bits + sizeof(BodyHead));
                const auto slots = t->Slots();
                from = reinterpret_cast<const char*>(slots.data());
                to = t->Count() ? reinterpret_cast<const char*>(slots.data() + slots.size()) : from;
                padded = t->InArena();
            } else {
                const auto* list = reinterpret_cast<const List*>(raw.bits + sizeof(BodyHead));
                from = reinterpret_cast<const char*>(list->begin());
                to = reinterpret_cast<const char*>(list->end());
            }
            child = nullptr;
            out = Room(out, limit, 3);
            if (from == to) {
                std::memcpy(out, isTable ? "{}," : "[],", 3);
                out += 3;
                if (!at) {  // the root
                    --out;
                    break;
                }
            } else {
                *out++ = isTable ? '{' : '[';
                if (at) {
                    if (top == full) {
                        const auto depth = static_cast<size_t>(top - base);
                        m_stack.resize(depth * 2);
                        base = m_stack.data();
                        top = base + depth;
                        full = base + m_stack.size();
                    }
                    *top++ = {at, end, table, false, paddedKeys};
                }
                table = isTable;
                at = from;
                end = to;
                paddedKeys = padded;
            }
        }
        if (table) {
            // One reservation for the key, the colon, a scalar and the comma.
            auto* e = reinterpret_cast<const Table::Entry*>(at);
            const auto* const stop = reinterpret_cast<const Table::Entry*>(end);
            for (; e != stop; ++e) {
                if (!e->value) continue;  // a freed slot
                const std::string_view key = e->key;
                out = Room(out, limit, print::QuotedRoom(key.size()) + 1 + print::kNumberRoom);
                out = paddedKeys && key.size() - 1 < 31 ? print::WriteShortQuoted(out, key, escape)
                                                        : print::WriteQuoted(out, key, escape);
                *out++ = ':';
                if (PutValue<escape>(out, limit, e->value)) {
                    if (e->value.kind() == Node::Kind::NONE) return false;
                    child = &e->value;
                    ++e;
                    break;
                }
            }
            at = reinterpret_cast<const char*>(e);
        } else {
            // One reservation for a scalar and the comma.
            auto* v = reinterpret_cast<const NodePtr*>(at);
            const auto* const stop = reinterpret_cast<const NodePtr*>(end);
            for (; v != stop; ++v) {
                out = Room(out, limit, print::kNumberRoom);
                if (PutValue<escape>(out, limit, *v)) {
                    if (v->kind() == Node::Kind::NONE) return false;
                    child = v;
                    ++v;
                    break;
                }
            }
            at = reinterpret_cast<const char*>(v);
        }
        if (child) continue;
        // The container is done: its bracket over the last comma, then the comma after it,
        // and on with the one it is in.
        out[-1] = table ? '}' : ']';
        if (top == base) break;
        out = Room(out, limit, 1);
        *out++ = ',';
        const Frame& f = *--top;
        table = f.table;
        at = static_cast<const char*>(f.at);
        end = static_cast<const char*>(f.end);
        paddedKeys = f.paddedKeys;
    }
    m_size = static_cast<size_t>(out - m_buf.get());
    return true;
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
        m_stack.push_back({list.begin(), list.end(), false, true, false});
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
    const auto slots = table.Slots();
    m_stack.push_back({slots.data(), slots.data() + slots.size(), true, true, false});
    return true;
}

// One element or member per line, the old way: the pretty form is not printed in bulk.
bool Printer::WalkPretty(const Node& root) {
    if (!Open(root, false)) return false;
    while (!m_stack.empty()) {
        Frame& f = m_stack.back();
        const Node* child = nullptr;
        if (!f.table) {
            auto* at = static_cast<const NodePtr*>(f.at);
            const auto* const end = static_cast<const NodePtr*>(f.end);
            for (; at != end; ++at) {
                Separate(f.first);
                if (at->IsContainer()) {
                    child = at++;
                    break;
                }
                if (at->kind() == Node::Kind::NONE) return false;
                WriteScalar(*at);
            }
            f.at = at;
        } else {
            auto* e = static_cast<const Table::Entry*>(f.at);
            const auto* const end = static_cast<const Table::Entry*>(f.end);
            for (; e != end; ++e) {
                if (!e->value) continue;  // a freed slot
                Separate(f.first);
                WriteString(e->key);
                std::memcpy(Reserve(2), ": ", 2);
                m_size += 2;
                if (e->value.IsContainer()) {
                    child = &e->value;
                    ++e;
                    break;
                }
                if (e->value.kind() == Node::Kind::NONE) return false;
                WriteScalar(e->value);
            }
            f.at = e;
        }
        if (!child) {
            const char close = f.table ? '}' : ']';
            m_stack.pop_back();
            NewLine(m_stack.size());
            *Reserve(1) = close;
            ++m_size;
            continue;
        }
        // `f` may dangle from here on: Open pushes onto the stack.
        if (!Open(*child, child->Head()->refs.load(std::memory_order_relaxed) > 1)) return false;
    }
    return true;
}

// The comma before every element or member but the first, and its line.
void Printer::Separate(bool& first) {
    if (!first) {
        *Reserve(1) = ',';
        ++m_size;
    }
    first = false;
    NewLine(m_stack.size());
}

bool Printer::Write(const Node& root) {
    m_size = 0;
    m_stack.clear();
    m_written.clear();
    bool ok = false;
    if (root.kind() == Node::Kind::NONE) {
    } else if (!root.IsContainer()) {
        WriteScalar(root);
        ok = true;
    } else {
        // A cycle back to the root may pass through a single reference: always remember it.
        m_written.insert(root.m_raw.bits);
        ok = m_pretty   ? WalkPretty(root)
             : m_escape ? WalkCompact<true>(root)
                        : WalkCompact<false>(root);
    }
    m_written.clear();
    return ok;
}

bool Printer::Append(const Node& node, std::string& out) {
    if (!Write(node)) return false;
    out.append(m_buf.get(), m_size);
    return true;
}

std::optional<std::string> Printer::String(const Node& node) {
    if (!Write(node)) return std::nullopt;
    return std::string(m_buf.get(), m_size);
}

std::optional<std::string> Printer::String(const NodePtr& node) {
    if (!node) return std::nullopt;
    return String(*node);
}

std::optional<std::vector<uint8_t>> Printer::Bytes(const Node& node) {
    if (!Write(node)) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(m_buf.get());
    return std::vector<uint8_t>(p, p + m_size);
}

}  // namespace engine::json
