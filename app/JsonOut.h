#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/DumpValue.h"
#include "engine/json/Node.h"
#include "engine/json/Printer.h"

namespace app {

/// Builds the JSON output of the content tools in the order it is written, then prints it
/// with the engine's printer (compact; floats rounded to 3 decimals).
///
///     JsonOut o;
///     o.BeginObject().Key("loaded").Bool(true).Key("rows").BeginArray().Int(1).EndArray();
///     o.EndObject();
///     out << o.Text();   // {"loaded":true,"rows":[1]}
class JsonOut {
public:
    JsonOut& BeginObject() { return Open(engine::json::Node::NewTable()); }
    JsonOut& EndObject() { return Close(); }
    JsonOut& BeginArray() { return Open(engine::json::Node::NewArray()); }
    JsonOut& EndArray() { return Close(); }
    JsonOut& Key(std::string_view key) {
        m_key = key;
        return *this;
    }
    JsonOut& String(std::string_view v) { return Put(engine::json::NodePtr(v)); }
    JsonOut& Int(long long v) { return Put(engine::json::NodePtr(v)); }
    JsonOut& Float(double v) { return Put(DumpNumber(v)); }
    JsonOut& Bool(bool v) { return Put(engine::json::NodePtr(v)); }
    JsonOut& Null() { return Put(engine::json::Node::NewNull()); }

    /// The text of everything written so far (the outermost value once it is closed).
    std::string Text() const {
        return m_root ? engine::json::Printer().String(*m_root).value_or("null") : "";
    }

private:
    JsonOut& Put(engine::json::NodePtr value) {
        if (m_open.empty()) {
            m_root = value;
        } else if (m_open.back()->IsTable()) {
            m_open.back()->Set(m_key, value);
        } else {
            m_open.back()->Add(value);
        }
        return *this;
    }
    JsonOut& Open(engine::json::NodePtr container) {
        Put(container);
        m_open.push_back(container);
        return *this;
    }
    JsonOut& Close() {
        m_open.pop_back();
        return *this;
    }

    engine::json::NodePtr m_root;
    std::vector<engine::json::NodePtr> m_open;
    std::string m_key;
};

}  // namespace app
