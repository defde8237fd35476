/*
 * Finds the line of any key or list item of a JSON text by scanning it once. The constructor
 * drives Scanner, a cursor that counts newlines, and keeps open containers on its own stack
 * instead of recursing. Each place gets a 64-bit hash made from its parent's hash and its own key
 * or index, and the map stores the line under that hash. LineOf builds the same hashes from a
 * path, so both sides must start at kTop and go through Below. Text that breaks the expected form
 * ends the scan, and the lines found so far remain usable.
 */
#include "app/JsonLines.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/core/Utf8.h"

namespace app {
namespace {

// The place one step below `parent`.
std::uint64_t Below(std::uint64_t parent, std::string_view part) {
    const std::uint64_t h = std::hash<std::string_view>{}(part);
    // Mixing in the parent makes order count, so a/b and b/a differ. std::hash may differ between
    // programs, so these values are for use in memory only.
    return (parent ^ (h + 0x9E3779B97F4A7C15ULL + (parent << 6) + (parent >> 2))) *
           0x100000001B3ULL;
}

constexpr std::uint64_t kTop = 0xCBF29CE484222325ULL;

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The end reads as '\0', which saves callers a bounds check, but a real NUL byte looks the
    // same, so loops test AtEnd.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    int Line() const { return m_line; }
    std::size_t Pos() const { return m_pos; }
    void Skip() {
        // All movement goes through here, which keeps m_line at one plus the newlines passed. At
        // the end it does nothing, so surplus calls do no harm.
        if (!AtEnd() && m_text[m_pos++] == '\n') ++m_line;
    }

    // White space and the comments the parser accepts.
    void SkipBlank() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                Skip();
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                while (!AtEnd() && Peek() != '\n')
                    Skip();
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                Skip();
                Skip();
                while (!AtEnd() &&
                       !(Peek() == '*' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/'))
                    Skip();
                Skip();
                Skip();
            } else {
                return;
            }
        }
    }

    // A string at the cursor, decoded enough to compare keys.
    std::string String() {
        std::string out;
        Skip();  // the opening quote
        while (!AtEnd() && Peek() != '"') {
            char c = Peek();
            Skip();
            // A backslash that is the last character of the text is kept as it is.
            if (c != '\\' || AtEnd()) {
                out += c;
                continue;
            }
            c = Peek();
            Skip();
            switch (c) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    std::uint32_t cp = 0;
                    for (int i = 0; i < 4 && !AtEnd(); ++i) {
                        const char h = Peek();
                        Skip();
                        // Setting bit 0x20 lowers a letter's case, so 'E' and 'e' both give 14.
                        // The digits 00e9 add up to 14 * 16 + 9 = 233.
                        cp = cp * 16 +
                             static_cast<std::uint32_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                    }
                    engine::AppendUtf8(out, cp);
                    break;
                }
                default:
                    // Covers the escaped quote, backslash and slash, which stand for themselves.
                    out += c;
            }
        }
        Skip();  // the closing quote
        return out;
    }

    void Scalar() {
        while (!AtEnd()) {
            const char c = Peek();
            // A slash also ends the value, since a comment may follow it directly. The value's own
            // text is not checked.
            if (c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\r' ||
                c == '\n' || c == '/')
                return;
            Skip();
        }
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

int LineAtOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

JsonLines::JsonLines(std::string_view text, std::size_t maxDepth) {
    struct Frame {
        bool array;
        std::size_t items;
        std::uint64_t place;  // of the container itself
    };
    // One frame for each open container. It keeps the container's hash because `place` is
    // overwritten by every child.
    std::vector<Frame> stack;
    std::uint64_t place = kTop;
    Scanner in(text);
    auto keep = [&](int line) {
        // The stack size is the depth of the entry, 1 for members of the outermost container.
        // Deeper entries are scanned but not stored. With a duplicate key the first line stays.
        if (stack.size() <= maxDepth) m_lines.try_emplace(place, line);
    };
    // Reads the value at the cursor: a container opens a frame, anything else is skipped.
    auto value = [&] {
        in.SkipBlank();
        const char c = in.Peek();
        if (c == '{' || c == '[') {
            stack.push_back({c == '[', 0, place});
            in.Skip();
        } else if (c == '"') {
            in.String();
        } else {
            in.Scalar();
        }
    };
    in.SkipBlank();
    m_lines.emplace(kTop, in.Line());
    value();
    for (std::size_t last = std::string_view::npos; !stack.empty();) {
        in.SkipBlank();
        if (in.AtEnd()) break;
        // Text the parser takes that this scanner does not know still moves it on.
        if (in.Pos() == last) in.Skip();
        // If the next pass finds the cursor still here, as after a stray '}' in a list where
        // Scalar stops at once, it skips one character, so the loop always ends.
        last = in.Pos();
        // value() below can grow the stack and invalidate this reference, so it is used only
        // before that call.
        Frame& top = stack.back();
        const char c = in.Peek();
        if (c == ',') {
            in.Skip();
            continue;
        }
        if (c == (top.array ? ']' : '}')) {
            in.Skip();
            stack.pop_back();
            continue;
        }
        if (top.array) {
            // Indexes are hashed as decimal text, the form LineOf receives: in [5,7] the 7 has
            // place "1".
            place = Below(top.place, std::to_string(top.items++));
            keep(in.Line());
        } else {
            if (c != '"') break;  // not JSON after all
            // Read before the key is consumed, so an entry whose value starts further down still
            // reports the line of its key.
            const int line = in.Line();
            place = Below(top.place, in.String());
            keep(line);
            in.SkipBlank();
            if (in.Peek() != ':') break;
            in.Skip();
        }
        value();
    }
}

int JsonLines::LineOf(const std::vector<std::string>& where) const {
    std::vector<std::uint64_t> places{kTop};
    for (const std::string& part : where)
        places.push_back(Below(places.back(), part));
    // Tries the full path first, then drops one part at a time. For rows, 3, id with no "id" in
    // the text, the answer is the line of item 3.
    for (std::size_t n = places.size(); n > 0; --n)
        if (auto it = m_lines.find(places[n - 1]); it != m_lines.end()) return it->second;
    return 1;
}

}  // namespace app
