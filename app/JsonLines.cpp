#include "app/JsonLines.h"

#include <cstdint>

#include "engine/core/Utf8.h"

namespace app {
namespace {

constexpr char kSeparator = '\x1f';

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    int Line() const { return m_line; }
    void Skip() {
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
                        cp = cp * 16 +
                             static_cast<std::uint32_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                    }
                    engine::AppendUtf8(out, cp);
                    break;
                }
                default:
                    out += c;
            }
        }
        Skip();  // the closing quote
        return out;
    }

    void Scalar() {
        while (!AtEnd()) {
            const char c = Peek();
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

JsonLines::JsonLines(std::string_view text, std::size_t maxDepth) {
    struct Frame {
        bool array;
        std::size_t items;
        std::size_t pathLength;
    };
    std::vector<Frame> stack;
    std::string path;
    Scanner in(text);
    auto keep = [&](int line) {
        if (stack.size() <= maxDepth) m_lines.try_emplace(path, line);
    };
    // Reads the value at the cursor: a container opens a frame, anything else is skipped.
    auto value = [&] {
        in.SkipBlank();
        const char c = in.Peek();
        if (c == '{' || c == '[') {
            stack.push_back({c == '[', 0, path.size()});
            in.Skip();
        } else if (c == '"') {
            in.String();
        } else {
            in.Scalar();
        }
    };
    in.SkipBlank();
    m_lines.emplace("", in.Line());
    value();
    while (!stack.empty()) {
        in.SkipBlank();
        if (in.AtEnd()) break;
        Frame& top = stack.back();
        const char c = in.Peek();
        if (c == ',') {
            in.Skip();
            continue;
        }
        if (c == (top.array ? ']' : '}')) {
            in.Skip();
            path.resize(top.pathLength);
            stack.pop_back();
            continue;
        }
        path.resize(top.pathLength);
        path += kSeparator;
        if (top.array) {
            path += std::to_string(top.items++);
            keep(in.Line());
        } else {
            if (c != '"') break;  // not JSON after all
            const int line = in.Line();
            path += in.String();
            keep(line);
            in.SkipBlank();
            if (in.Peek() != ':') break;
            in.Skip();
        }
        value();
    }
}

int JsonLines::LineOf(const std::vector<std::string>& where) const {
    std::vector<std::size_t> ends;
    std::string path;
    for (const std::string& part : where) {
        path += kSeparator;
        path += part;
        ends.push_back(path.size());
    }
    for (std::size_t n = ends.size(); n > 0; --n) {
        auto it = m_lines.find(path.substr(0, ends[n - 1]));
        if (it != m_lines.end()) return it->second;
    }
    const auto top = m_lines.find("");
    return top == m_lines.end() ? 1 : top->second;
}

}  // namespace app
