#pragma once

#include <charconv>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/DumpValue.h"
#include "engine/assets/FieldWriter.h"
#include "engine/json/Printer.h"

namespace app {

/// Writes the JSON output of the content tools as it goes, the text the engine's printer
/// gives for the same tree (compact; floats rounded to 3 decimals), without building one.
/// Keys are written as given: a key written twice in one object appears twice.
///
///     JsonOut o;
///     o.BeginObject().Key("loaded").Bool(true).Key("rows").BeginArray().Int(1).EndArray();
///     o.EndObject();
///     out << o.Text();   // {"loaded":true,"rows":[1]}
///
/// With a stream, the text goes there in large pieces and at Flush.
class JsonOut final : public engine::FieldWriter {
public:
    JsonOut() = default;
    explicit JsonOut(std::ostream& sink) : m_sink(&sink) {}
    ~JsonOut() override { Flush(); }
    JsonOut(const JsonOut&) = delete;
    JsonOut& operator=(const JsonOut&) = delete;

    JsonOut& BeginObject() override { return Open('{'); }
    JsonOut& EndObject() override { return Close('}'); }
    JsonOut& BeginArray() override { return Open('['); }
    JsonOut& EndArray() override { return Close(']'); }
    JsonOut& Key(std::string_view key) override {
        Separate();
        Quoted(key);
        m_text += ':';
        m_afterKey = true;
        return *this;
    }
    JsonOut& String(std::string_view v) override {
        Value();
        Quoted(v);
        return Written();
    }
    JsonOut& Int(long long v) override {
        Value();
        char digits[24];
        m_text.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
        return Written();
    }
    JsonOut& Float(double v) override {
        Value();
        AppendDumpNumber(v, m_text);
        return Written();
    }
    JsonOut& Bool(bool v) override {
        Value();
        m_text += v ? "true" : "false";
        return Written();
    }
    JsonOut& Null() override {
        Value();
        m_text += "null";
        return Written();
    }

    /// The text written so far (when there is no stream, or since the last flush).
    const std::string& Text() const { return m_text; }
    /// Hands the text written so far to the stream.
    void Flush() {
        if (!m_sink || m_text.empty()) return;
        m_sink->write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

private:
    static constexpr size_t kFlushAt = 1 << 16;

    // A comma before every member and element but the first.
    void Separate() {
        if (m_first.empty()) return;
        if (!m_first.back()) m_text += ',';
        m_first.back() = false;
    }
    void Value() {
        if (m_afterKey)
            m_afterKey = false;
        else
            Separate();
    }
    JsonOut& Open(char bracket) {
        Value();
        m_text += bracket;
        m_first.push_back(true);
        return *this;
    }
    JsonOut& Close(char bracket) {
        m_text += bracket;
        m_first.pop_back();
        return Written();
    }
    JsonOut& Written() {
        if (m_sink && m_text.size() >= kFlushAt) Flush();
        return *this;
    }
    // Plain ASCII needs no escape and is copied; anything else goes through the engine's
    // printer so that escapes and text beyond ASCII match it exactly.
    void Quoted(std::string_view s) {
        bool plain = true;
        for (const char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            plain = plain && c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
        }
        if (plain) {
            const size_t at = m_text.size();
            m_text.resize(at + s.size() + 2);
            char* out = m_text.data() + at;
            out[0] = '"';
            if (!s.empty()) std::memcpy(out + 1, s.data(), s.size());  // an empty view may be null
            out[s.size() + 1] = '"';
            return;
        }
        m_printer.Append(engine::json::NodePtr(s), m_text);
    }

    std::ostream* m_sink = nullptr;
    std::string m_text;
    std::vector<bool> m_first;  // per open container: nothing written in it yet
    bool m_afterKey = false;
    engine::json::Printer m_printer;
};

}  // namespace app
