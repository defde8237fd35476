#pragma once

// Stand-in JSON output for the content tools; to be replaced by the engine's JSON
// printer. Compact output, floats rounded to 3 decimals.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class JsonOut {
public:
    static std::string Quote(std::string_view s) {
        std::string out = "\"";
        for (unsigned char c : s) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
        }
        return out + "\"";
    }

    static std::string Number(double v) {
        if (!std::isfinite(v)) return "null";
        v = std::round(v * 1000.0) / 1000.0;
        if (v == 0) v = 0;  // no "-0"
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f", v);
        std::string s = buf;
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }

    JsonOut& BeginObject() { return Open('{'); }
    JsonOut& EndObject() { return Close('}'); }
    JsonOut& BeginArray() { return Open('['); }
    JsonOut& EndArray() { return Close(']'); }
    JsonOut& Key(std::string_view key) {
        Separate();
        m_text += Quote(key) + ":";
        m_afterKey = true;
        return *this;
    }
    JsonOut& String(std::string_view v) { return Raw(Quote(v)); }
    JsonOut& Int(long long v) { return Raw(std::to_string(v)); }
    JsonOut& Float(double v) { return Raw(Number(v)); }
    JsonOut& Bool(bool v) { return Raw(v ? "true" : "false"); }
    JsonOut& Raw(std::string_view json) {
        Separate();
        m_text += json;
        return *this;
    }

    const std::string& Text() const { return m_text; }

private:
    void Separate() {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (!m_first.empty()) {
            if (!m_first.back()) m_text += ',';
            m_first.back() = false;
        }
    }
    JsonOut& Open(char c) {
        Separate();
        m_text += c;
        m_first.push_back(true);
        return *this;
    }
    JsonOut& Close(char c) {
        m_text += c;
        m_first.pop_back();
        return *this;
    }

    std::string m_text;
    std::vector<bool> m_first;  // per open container: nothing written in it yet
    bool m_afterKey = false;
};

}  // namespace app
