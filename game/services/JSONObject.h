#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/Node.h"
#include "engine/json/Parser.h"
#include "engine/json/Printer.h"
#include "engine/json/Table.h"
#include "game/services/BetterList.h"

namespace game {

class JSONObject;
/// "None" in the operations that may give no object is a null pointer.
using JSONObjectPtr = std::shared_ptr<JSONObject>;

/// A handle on one JSON value node. Handles made from the same tree share it: edits through
/// one are seen through the others. Members' keys are cached (keys()); the editing
/// operations on tables rebuild the cache, edits made through another handle do not.
/// Parsing and printing may run on any thread (the shared parser and printers are locked);
/// a tree must not be edited while another thread reads it.
class JSONObject {
public:
    enum class Type : int {
        NULL_ = 0,  // NULL is a macro in C++
        STRING = 1,
        NUMBER = 2,
        OBJECT = 3,
        ARRAY = 4,
        BOOL = 5,
    };

    /// The key cache's list.
    template <class T>
    class JsonBetterList : public BetterList<T> {
    public:
        void LegalAdd(T item) { this->Add(std::move(item)); }
        int Count() const { return this->size; }
    };

    JSONObject();
    explicit JSONObject(Type t);
    explicit JSONObject(bool b);
    explicit JSONObject(double f);
    explicit JSONObject(int i);
    explicit JSONObject(int64_t i);
    /// A table with one string member per entry, in the entries' order.
    explicit JSONObject(const std::vector<std::pair<std::string, std::string>>& dic);
    /// Wraps the node itself (a null node when `data` is null).
    explicit JSONObject(engine::json::NodePtr data);
    /// Valid JSON text becomes the value it denotes; any other text a string holding it.
    /// A null pointer gives a null node.
    explicit JSONObject(const char* str);
    explicit JSONObject(const std::string& str);
    /// Binary form when `is_bin`, else JSON text (no node when the text is invalid).
    JSONObject(std::span<const uint8_t> json, bool is_bin);

    JSONObject(const JSONObject&) = delete;
    JSONObject& operator=(const JSONObject&) = delete;

    /// A string node holding `str` unparsed (a null node for a null pointer).
    static JSONObjectPtr StringJson(const char* str);
    static JSONObjectPtr StringJson(const std::string& str);

    static Type TinyType2JsonType(engine::json::Node::Kind type);
    static bool IsValid(const JSONObject* json);
    static bool IsValid(const JSONObjectPtr& json) { return IsValid(json.get()); }
    static bool IsObject(const JSONObject* json);
    static bool IsObject(const JSONObjectPtr& json) { return IsObject(json.get()); }

    // ---- reading (conversion errors of the node reach the caller) ----
    Type type() const;
    std::string str() const { return std::string(Value().AsString()); }
    double n() const { return Value().AsNumber(); }
    int n1() const { return Value().AsInt(); }
    int64_t l() const { return Value().AsLong(); }
    bool b() const { return Value().AsBool(); }

    bool AsBool() const { return Value().AsBool(); }
    int AsInt() const { return Value().AsInt(); }
    int64_t AsLong() const { return Value().AsLong(); }
    uint64_t AsULong() const { return Value().AsULong(); }
    uint32_t AsUInt() const { return Value().AsUInt(); }
    double AsDouble() const { return Value().AsNumber(); }
    float AsFloat() const { return static_cast<float>(Value().AsNumber()); }
    std::string AsString() const { return std::string(Value().AsString()); }
    engine::json::Node::List& AsArray() const { return Value().AsArray(); }
    engine::json::Table& AsTable() const { return Value().AsTable(); }

    bool IsAny() const { return Value().IsAny(); }
    bool IsNull() const { return Value().IsNull(); }
    bool IsBool() const { return Value().IsBool(); }
    bool IsInt() const { return Value().IsInt(); }
    bool IsLong() const { return Value().IsLong(); }
    bool IsULong() const { return Value().IsULong(); }
    bool IsUInt() const { return Value().IsUInt(); }
    bool IsNumber() const { return Value().IsNumber(); }
    bool IsString() const { return Value().IsString(); }
    bool IsArray() const { return Value().IsArray(); }
    bool IsTable() const { return Value().IsTable(); }

    int list_count() const { return Value().Count(); }
    int keys_count() const { return Value().Count(); }

    /// Array: the element (on the empty node, type NULL, when out of range); table: the
    /// value of the member at that position, none past the end; other types: none.
    JSONObjectPtr GetListAt(int index) const;
    JSONObjectPtr list_at(int index) const { return GetListAt(index); }
    JSONObjectPtr operator[](int index) const { return GetIndex(index); }
    JSONObjectPtr GetIndex(int index) const;
    JSONObjectPtr operator[](std::string_view index) const { return GetField(index); }
    JSONObjectPtr GetField(std::string_view name) const;
    bool HasField(std::string_view name) const;

    JsonBetterList<std::string>& keys() const;
    std::string keys_at(int index) const;
    void SetKeys() const;
    /// A new handle on the same tree (not a copy of it); none when there is no node.
    JSONObjectPtr Copy() const;

    // ---- editing ----
    void Add(const JSONObject* obj);
    void Add(const JSONObjectPtr& obj) { Add(obj.get()); }
    void AddField(bool val);
    void AddField(double val);
    void AddField(int val);
    /// Parsed as JSONObject(str): the digits 42 add a number, the letters abc a string.
    void AddField(const std::string& val);
    void AddField(const char* val);
    void AddField(const JSONObject* val) { Add(val); }
    void AddField(const JSONObjectPtr& val) { Add(val.get()); }
    void AddField(std::string_view name, const JSONObject* obj);
    void AddField(std::string_view name, const JSONObjectPtr& obj) { AddField(name, obj.get()); }
    void AddField(std::string_view name, bool val);
    void AddField(std::string_view name, double val);
    void AddField(std::string_view name, int val);
    void AddField(std::string_view name, const std::string& val);
    void AddField(std::string_view name, const char* val);
    void SetField(std::string_view name, const JSONObject* obj) { AddField(name, obj); }
    void SetField(std::string_view name, const JSONObjectPtr& obj) { AddField(name, obj.get()); }
    /// Stores at the position, filling with nulls; a negative position raises.
    void SetField(int index, const JSONObject* obj);
    void SetField(int index, const JSONObjectPtr& obj) { SetField(index, obj.get()); }
    void RemoveField(std::string_view name);
    /// Empties the array or table; raises on other values.
    void Clear();
    /// Adds the members of `obj` this table lacks (nodes shared).
    void AddTotalField(const JSONObject* obj);
    void AddTotalField(const JSONObjectPtr& obj) { AddTotalField(obj.get()); }
    /// Sets every member of `obj` here, replacing existing ones.
    void MergeTotalField(const JSONObject* obj);
    void MergeTotalField(const JSONObjectPtr& obj) { MergeTotalField(obj.get()); }
    /// Merges a binary delta; true when applied.
    bool Merge(std::span<const uint8_t> incre_data);

    // ---- printing ----
    /// "" without a node; no text when printing fails (a shared container, the empty node).
    std::optional<std::string> print(bool pretty) const;
    std::optional<std::string> ToString() const { return print(false); }
    std::optional<std::string> ToString(bool pretty) const { return print(pretty); }

    /// The wrapped node (null when there is none).
    const engine::json::NodePtr& node() const { return m_tiny_node; }

private:
    void InitFromText(std::string_view str);
    /// The node, or the empty node when there is none, so reads raise the node's errors.
    engine::json::Node& Value() const {
        return m_tiny_node ? *m_tiny_node : *engine::json::Node::empty();
    }
    bool IsType(Type t) const { return type() == t; }

    static engine::json::Printer m_printer;
    static engine::json::Printer m_pretty_printer;
    static engine::json::Parser m_parser;
    static std::mutex m_printer_lock;
    static std::mutex m_pretty_printer_lock;
    static std::mutex m_parser_lock;

    engine::json::NodePtr m_tiny_node;
    mutable std::unique_ptr<JsonBetterList<std::string>> m_keys;  // built on first use
};

}  // namespace game
