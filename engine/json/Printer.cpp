#include "engine/json/Printer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/json/PowersOfTen.h"
#include "engine/json/Utf8.h"

#include "engine/json/Scan16.h"

namespace engine::json {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr char kHex[] = "0123456789ABCDEF";

int DigitCount(uint64_t v) {
    int n = 1;
    for (;;) {
        if (v < 10) return n;
        if (v < 100) return n + 1;
        if (v < 1000) return n + 2;
        if (v < 10000) return n + 3;
        v /= 10000;
        n += 4;
    }
}

// Writes the digits of v straight into place, two at a time from the end.
char* WriteUnsigned(char* out, uint64_t v) {
    const int n = DigitCount(v);
    char* p = out + n;
    while (v >= 100) {
        const auto r = static_cast<size_t>(v % 100);
        v /= 100;
        p -= 2;
        p[0] = kDigitPairs[r * 2];
        p[1] = kDigitPairs[r * 2 + 1];
    }
    if (v >= 10) {
        p[-2] = kDigitPairs[v * 2];
        p[-1] = kDigitPairs[v * 2 + 1];
    } else {
        p[-1] = static_cast<char>('0' + v);
    }
    return out + n;
}

char* WriteSigned(char* out, int64_t v) {
    if (v < 0) {
        *out++ = '-';
        return WriteUnsigned(out, 0 - static_cast<uint64_t>(v));
    }
    return WriteUnsigned(out, static_cast<uint64_t>(v));
}

// Copies n bytes without a library call for the short runs that dominate JSON text.
inline void CopyBytes(char* dst, const void* src, size_t n) {
    const auto* s = static_cast<const char*>(src);
    if (n >= 16) {
        std::memcpy(dst, s, n);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 4, &b, 4);
    } else if (n > 0) {
        dst[0] = s[0];
        dst[n / 2] = s[n / 2];
        dst[n - 1] = s[n - 1];
    }
}

// The value rounded to 15 significant digits: digits in [1e14, 1e15), value = digits x
// 10^(exp10 - 14). A scaled multiply decides almost every case; values too close to a
// rounding boundary for its error go to the exact (slower) conversion.
void FifteenDigits(double v, uint64_t& digits, int& exp10) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // floor(log10(2^(e-1))) from the binary exponent; the loop corrects it by one.
    int x = biased == 0 ? -400 : ((biased - 1023) * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int p = 14 - x;
        if (p > 308 || p < -308) break;
        double scaled;
        bool exact;
        if (p >= 0) {
            scaled = v * kPowersOfTen[p];
            exact = p <= 22;
        } else {
            scaled = v / kPowersOfTen[-p];
            exact = -p <= 22;
        }
        if (scaled >= 1e15) {
            ++x;
            continue;
        }
        if (scaled < 1e14) break;
        const auto whole = static_cast<uint64_t>(scaled);  // positive: truncation is floor
        const double frac = scaled - static_cast<double>(whole);
        const double bound = scaled * (exact ? 0x1p-53 : 0x1p-51);
        if (std::fabs(frac - 0.5) <= bound) break;
        digits = whole + (frac > 0.5 ? 1 : 0);
        exp10 = x;
        if (digits == 1000000000000000ull) {
            digits = 100000000000000ull;
            ++exp10;
        }
        return;
    }
    // Exact: "d.dddddddddddddde[+-]x".
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14);
    digits = 0;
    const char* p = text;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exp10);
}

// Writes a double in the general form with 15 significant digits (at most 24 bytes).
char* WriteDouble(char* out, double d) {
    if (std::isnan(d)) {
        std::memcpy(out, "NaN", 3);
        return out + 3;
    }
    // Zero of either sign prints as 0: "-0" would read back as the integer 0 anyway.
    if (d == 0) {
        *out = '0';
        return out + 1;
    }
    if (std::signbit(d)) {
        *out++ = '-';
        d = -d;
    }
    if (std::isinf(d)) {
        std::memcpy(out, "Infinity", 8);
        return out + 8;
    }
    if (d < 1e15 && d == static_cast<double>(static_cast<uint64_t>(d)))
        return WriteUnsigned(out, static_cast<uint64_t>(d));

    uint64_t digits;
    int x;
    FifteenDigits(d, digits, x);
    int count = 15;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    char s[20];
    WriteUnsigned(s, digits);
    const auto n = static_cast<size_t>(count);
    if (x < -4 || x >= 15) {
        *out++ = s[0];
        if (n > 1) {
            *out++ = '.';
            std::memcpy(out, s + 1, n - 1);
            out += n - 1;
        }
        *out++ = 'E';
        *out++ = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        if (ax >= 100) *out++ = static_cast<char>('0' + ax / 100);
        std::memcpy(out, kDigitPairs + (ax % 100) * 2, 2);
        return out + 2;
    }
    if (x >= 0) {
        const auto whole = static_cast<size_t>(x) + 1;
        if (n <= whole) {
            std::memcpy(out, s, n);
            std::memset(out + n, '0', whole - n);
            return out + whole;
        }
        std::memcpy(out, s, whole);
        out += whole;
        *out++ = '.';
        std::memcpy(out, s + whole, n - whole);
        return out + (n - whole);
    }
    *out++ = '0';
    *out++ = '.';
    const auto zeros = static_cast<size_t>(-x - 1);
    std::memset(out, '0', zeros);
    out += zeros;
    std::memcpy(out, s, n);
    return out + n;
}

// Which bytes a string cannot hold as they are: 1 for the two-character escapes,
// 2 for other control characters, 0 otherwise.
struct EscapeTable {
    uint8_t need[256] = {};
    char letter[256] = {};
    constexpr EscapeTable() {
        for (int c = 0; c < 0x20; ++c)
            need[c] = 2;
        const char pairs[][2] = {{'"', '"'},  {'\\', '\\'}, {'\b', 'b'}, {'\t', 't'},
                                 {'\n', 'n'}, {'\f', 'f'},  {'\r', 'r'}};
        for (const auto& pair : pairs) {
            need[static_cast<unsigned char>(pair[0])] = 1;
            letter[static_cast<unsigned char>(pair[0])] = pair[1];
        }
    }
};
constexpr EscapeTable kEscapes;

char* WriteUnicodeEscape(char* out, uint32_t unit) {
    out[0] = '\\';
    out[1] = 'u';
    out[2] = kHex[(unit >> 12) & 0xF];
    out[3] = kHex[(unit >> 8) & 0xF];
    out[4] = kHex[(unit >> 4) & 0xF];
    out[5] = kHex[unit & 0xF];
    return out + 6;
}

}  // namespace

std::string Printer::NumberText(double d) {
    char text[32];
    return std::string(text, WriteDouble(text, d));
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

void Printer::WriteString(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    // Worst case: six bytes out per byte in (\u00XX), plus the quotes.
    char* out = Reserve(n * 6 + 2);
    char* const start = out;
    *out++ = '"';
    size_t run = 0;  // start of the bytes not yet copied
    size_t i = 0;
    while (i < n) {
        if (scan::kVector && n - i >= 16) {
            const auto* block = reinterpret_cast<const uint8_t*>(p + i);
            uint32_t mask = scan::StringStops(block);
            if (m_escape) mask |= scan::HighBytes(block);
            if (!mask) {
                i += 16;
                continue;
            }
            i += static_cast<size_t>(__builtin_ctz(mask));
        }
        const unsigned char c = p[i];
        if (kEscapes.need[c] == 0 && (c < 0x80 || !m_escape)) {
            ++i;
            continue;
        }
        CopyBytes(out, p + run, i - run);
        out += i - run;
        if (c >= 0x80) {
            uint32_t cp;
            i += utf8::DecodeOne(p + i, n - i, cp);
            if (cp == utf8::kInvalid) cp = utf8::kReplacement;
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out = WriteUnicodeEscape(out, 0xD800 + (cp >> 10));
                out = WriteUnicodeEscape(out, 0xDC00 + (cp & 0x3FF));
            } else {
                out = WriteUnicodeEscape(out, cp);
            }
        } else if (kEscapes.need[c] == 1) {
            out[0] = '\\';
            out[1] = kEscapes.letter[c];
            out += 2;
            ++i;
        } else {
            out = WriteUnicodeEscape(out, c);
            ++i;
        }
        run = i;
    }
    CopyBytes(out, p + run, n - run);
    out += n - run;
    *out++ = '"';
    m_size += static_cast<size_t>(out - start);
}

void Printer::WriteScalar(const Node& node) {
    char* out = Reserve(32);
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
            end = WriteSigned(out, node.I());
            break;
        case Node::Kind::UINT:
            end = WriteUnsigned(out, node.U());
            break;
        case Node::Kind::LONG:
            end = WriteSigned(out, static_cast<int64_t>(v.bits));
            break;
        case Node::Kind::ULONG:
            end = WriteUnsigned(out, v.bits);
            break;
        case Node::Kind::DOUBLE:
            end = WriteDouble(out, node.D());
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
