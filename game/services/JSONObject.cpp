/*
 * Wraps a JSON node tree in small handle objects that read, edit, merge and print it. A handle
 * holds a pointer to a node, and reading a child or copying makes a new handle over an existing
 * node instead of cloning the tree. Text and binary input pass through one shared parser, output
 * through two shared printers, each behind its own mutex. Object handles also cache their key
 * names; the editing calls rebuild that cache after changing the table. Misuse of the editing
 * calls is logged and leaves the tree alone.
 */
#include "game/services/JSONObject.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/Utf8.h"

namespace game {

using engine::json::Node;
using engine::json::NodePtr;

// Shared by all handles, so each use takes the matching lock. Compact and indented printing have
// separate printers and locks and do not wait for each other.
engine::json::Printer JSONObject::m_printer(false);
engine::json::Printer JSONObject::m_pretty_printer(true);
engine::json::Parser JSONObject::m_parser;
std::mutex JSONObject::m_printer_lock;
std::mutex JSONObject::m_pretty_printer_lock;
std::mutex JSONObject::m_parser_lock;

namespace {

constexpr const char* kNullObjectError = "ERROR! OBJ IS NULL,DO NOT TRY TO ADD A NULL VALUE.";
constexpr const char* kNotArrayError = "tried to add an object to a non-array JSONObject1.";
constexpr const char* kNotObjectWarning = "tried to add a field to a non-object JSONObject1.";
constexpr const char* kNotArrayWarning = "tried to add a field to a non-ARRAY JSONObject1.";
constexpr const char* kCannotMergeError = "cur JSONObject can't merge";
constexpr const char* kHoldsItselfError =
    "tried to add a JSONObject to itself or to a value it holds, JSONObject1.";

// The node refuses a container that would end up holding itself; that is reported like
// every other misuse of the editing calls, and nothing changes.
template <class Edit>
void RefuseCycle(Edit&& edit) {
    // Only the NotSupported code is turned into a log line; other errors from the edit go on to
    // the caller.
    try {
        edit();
    } catch (const engine::json::JsonError& e) {
        if (e.code() != engine::json::JsonError::Code::NotSupported) throw;
        engine::Log::Error(kHoldsItselfError);
    }
}

// The characters a text trim removes: ASCII blanks and controls 9-13, and the Unicode spaces.
bool IsBlankCodePoint(uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// Works on whole code points, because blanks outside ASCII take several bytes: U+3000 is E3 80 80
// in UTF-8. Text of length zero counts as blank. The loop relies on DecodeOne consuming at least
// one byte.
bool IsBlankText(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
        uint32_t cp;
        i += engine::json::utf8::DecodeOne(p + i, s.size() - i, cp);
        if (!IsBlankCodePoint(cp)) return false;
    }
    return true;
}

}  // namespace

// ---- construction ----

JSONObject::JSONObject() : m_tiny_node(Node::NewNull()) {}

// Starts from a default value of the requested type: empty text, 0.0, an empty container or null.
// A BOOL starts as true, not false.
JSONObject::JSONObject(Type t) {
    switch (t) {
        case Type::NULL_:
            m_tiny_node = Node::NewNull();
            break;
        case Type::STRING:
            m_tiny_node = Node::NewString("");
            break;
        case Type::NUMBER:
            m_tiny_node = Node::NewNumber(0.0);
            break;
        case Type::OBJECT:
            m_tiny_node = Node::NewTable();
            break;
        case Type::ARRAY:
            m_tiny_node = Node::NewArray();
            break;
        case Type::BOOL:
            m_tiny_node = Node::NewBool(true);
            break;
    }
}

JSONObject::JSONObject(bool b) : m_tiny_node(Node::NewBool(b)) {}
JSONObject::JSONObject(double f) : m_tiny_node(Node::NewNumber(f)) {}
JSONObject::JSONObject(int i) : m_tiny_node(Node::NewInt(i)) {}
JSONObject::JSONObject(int64_t i) : m_tiny_node(Node::NewLong(i)) {}

// Values are stored as string nodes without parsing, so "12" stays text here, while the
// constructors taking text would hand it to the parser.
JSONObject::JSONObject(const std::vector<std::pair<std::string, std::string>>& dic)
    : m_tiny_node(Node::NewTable()) {
    for (const auto& [key, value] : dic)
        m_tiny_node->Set(key, Node::NewString(value));
}

// A null pointer is replaced by a null node, so handles made from a failed lookup can still be
// queried.
JSONObject::JSONObject(NodePtr data) : m_tiny_node(data ? std::move(data) : Node::NewNull()) {}

JSONObject::JSONObject(const char* str) {
    // Checked here because building a string_view from a null pointer is undefined behaviour.
    if (!str) {
        m_tiny_node = Node::NewNull();
        return;
    }
    InitFromText(str);
}

JSONObject::JSONObject(const std::string& str) {
    InitFromText(str);
}

// Turns text into a node and falls back to a plain string node holding the text unchanged when it
// is blank, when the parser yields nothing or when it throws. Only the throwing case is logged.
void JSONObject::InitFromText(std::string_view str) {
    // Blank text never reaches the parser, so three spaces become a string of three spaces and log
    // no error.
    if (IsBlankText(str)) {
        m_tiny_node = Node::NewString(std::string(str));
        return;
    }
    try {
        NodePtr parsed;
        {
            // The inner block limits the lock to the parse itself; the fallback below needs no
            // parser.
            std::lock_guard<std::mutex> lock(m_parser_lock);
            parsed = m_parser.Load(str);
        }
        m_tiny_node = parsed ? std::move(parsed) : Node::NewString(std::string(str));
    } catch (const std::exception&) {
        // Building the fallback can itself throw, for instance when memory runs out. The exception
        // is kept inside the constructor and the node stays unset, which type(), print() and
        // Copy() allow for.
        try {
            m_tiny_node = Node::NewString(std::string(str));
            engine::Log::Error("JSON FORMAT ERROR2!");
        } catch (const std::exception&) {
            engine::Log::Error("JSON FORMAT ERROR3!");
        }
    }
}

// Unlike the text constructors, failing input gives a null node, not a string, and nothing is
// logged; callers can test the outcome with IsValid.
JSONObject::JSONObject(std::span<const uint8_t> json, bool is_bin) {
    if (json.empty()) {
        m_tiny_node = Node::NewNull();
        return;
    }
    try {
        std::lock_guard<std::mutex> lock(m_parser_lock);
        m_tiny_node = is_bin ? m_parser.LoadBinary(json) : m_parser.Load(json);
    } catch (const std::exception&) {
        m_tiny_node = Node::NewNull();
    }
}

// Makes a string value without parsing, for text that must stay text even if it looks like JSON; a
// null pointer gives JSON null.
JSONObjectPtr JSONObject::StringJson(const char* str) {
    if (!str) return std::make_shared<JSONObject>(Node::NewNull());
    return std::make_shared<JSONObject>(Node::NewString(str));
}

JSONObjectPtr JSONObject::StringJson(const std::string& str) {
    return std::make_shared<JSONObject>(Node::NewString(str));
}

// ---- reading ----

JSONObject::Type JSONObject::TinyType2JsonType(Node::Kind type) {
    // The five numeric kinds merge into NUMBER, so the distinction between integer and floating
    // point is lost at this level; a kind not listed is reported as null.
    switch (type) {
        case Node::Kind::BOOLEAN:
            return Type::BOOL;
        case Node::Kind::INT:
        case Node::Kind::UINT:
        case Node::Kind::DOUBLE:
        case Node::Kind::LONG:
        case Node::Kind::ULONG:
            return Type::NUMBER;
        case Node::Kind::STRING:
            return Type::STRING;
        case Node::Kind::ARRAY:
            return Type::ARRAY;
        case Node::Kind::TABLE:
            return Type::OBJECT;
        default:
            return Type::NULL_;
    }
}

JSONObject::Type JSONObject::type() const {
    return m_tiny_node ? TinyType2JsonType(m_tiny_node->GetKind()) : Type::NULL_;
}

// False both for a missing handle and for one that holds JSON null, so callers need no separate
// pointer test.
bool JSONObject::IsValid(const JSONObject* json) {
    return json && json->type() != Type::NULL_;
}

bool JSONObject::IsObject(const JSONObject* json) {
    return json && json->type() == Type::OBJECT;
}

// For an array the index selects an element; for an object it selects an entry by its position in
// the table, and the value is returned without its key. Other types give nullptr.
JSONObjectPtr JSONObject::GetListAt(int index) const {
    if (!m_tiny_node) return nullptr;
    if (m_tiny_node->kind() == Node::Kind::ARRAY)
        return std::make_shared<JSONObject>(m_tiny_node->Get(index));
    if (m_tiny_node->kind() == Node::Kind::TABLE) {
        const engine::json::Table::Entry* e = m_tiny_node->AsTable().At(index);
        return e ? std::make_shared<JSONObject>(e->value) : nullptr;
    }
    return nullptr;
}

// The same lookup as GetListAt, with exceptions turned into nullptr.
JSONObjectPtr JSONObject::GetIndex(int index) const {
    try {
        return GetListAt(index);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The result wraps the stored node itself, so adding to a returned container changes this tree
// too. A missing name and a non-object both give nullptr.
JSONObjectPtr JSONObject::GetField(std::string_view name) const {
    if (!IsType(Type::OBJECT)) return nullptr;
    const NodePtr* v = m_tiny_node->AsTable().Find(name);
    return v ? std::make_shared<JSONObject>(*v) : nullptr;
}

bool JSONObject::HasField(std::string_view name) const {
    return IsType(Type::OBJECT) && m_tiny_node->AsTable().Contains(name);
}

// Built on first request and then reused. The list belongs to this handle, so an edit made through
// another handle on the same node does not refresh it.
JSONObject::JsonBetterList<std::string>& JSONObject::keys() const {
    if (!m_keys) SetKeys();
    return *m_keys;
}

// Reads the table directly instead of the cached list; a non-object, or a position with no entry,
// gives an empty string.
std::string JSONObject::keys_at(int index) const {
    if (!IsType(Type::OBJECT)) return "";
    const engine::json::Table::Entry* e = m_tiny_node->AsTable().At(index);
    return e ? std::string(e->key) : "";
}

void JSONObject::SetKeys() const {
    // An existing list is emptied and refilled in place, so a reference obtained from keys() stays
    // valid. Anything but an object ends up with an empty list.
    if (m_keys)
        m_keys->Clear();
    else
        m_keys = std::make_unique<JsonBetterList<std::string>>();
    if (!IsType(Type::OBJECT)) return;
    for (const auto& [key, value] : m_tiny_node->AsTable())
        m_keys->LegalAdd(key);
}

// Shallow: both handles refer to the same node, so an element added through one is seen through
// the other.
JSONObjectPtr JSONObject::Copy() const {
    return m_tiny_node ? std::make_shared<JSONObject>(m_tiny_node) : nullptr;
}

// ---- editing ----

void JSONObject::Add(const JSONObject* obj) {
    if (!obj) {
        engine::Log::Error(kNullObjectError);
        return;
    }
    if (!IsType(Type::ARRAY)) {
        engine::Log::Error(kNotArrayError);
        return;
    }
    RefuseCycle([&] { m_tiny_node->Add(obj->m_tiny_node); });
}

void JSONObject::AddField(bool val) {
    JSONObject o(val);
    Add(&o);
}

void JSONObject::AddField(double val) {
    JSONObject o(val);
    Add(&o);
}

void JSONObject::AddField(int val) {
    JSONObject o(val);
    Add(&o);
}

// The text goes through InitFromText, so "[1,2]" is added as an array and not as a string. To add
// it literally, pass a handle made by StringJson.
void JSONObject::AddField(const std::string& val) {
    JSONObject o(val);
    Add(&o);
}

// Needed beside the std::string overload: without it a string literal would convert to bool, which
// overload resolution prefers to a conversion to a class type.
void JSONObject::AddField(const char* val) {
    JSONObject o(val);
    Add(&o);
}

void JSONObject::AddField(std::string_view name, const JSONObject* obj) {
    if (!obj) {
        engine::Log::Error(kNullObjectError);
        return;
    }
    if (!IsType(Type::OBJECT)) {
        engine::Log::Warning(kNotObjectWarning);
        return;
    }
    RefuseCycle([&] { m_tiny_node->Set(name, obj->m_tiny_node); });
    // Brings the cached key names in line with the table after the change.
    SetKeys();
}

void JSONObject::AddField(std::string_view name, bool val) {
    JSONObject o(val);
    AddField(name, &o);
}

void JSONObject::AddField(std::string_view name, double val) {
    JSONObject o(val);
    AddField(name, &o);
}

void JSONObject::AddField(std::string_view name, int val) {
    JSONObject o(val);
    AddField(name, &o);
}

// As with the unnamed form, the text is parsed first, so it may be stored as a number or
// container.
void JSONObject::AddField(std::string_view name, const std::string& val) {
    JSONObject o(val);
    AddField(name, &o);
}

void JSONObject::AddField(std::string_view name, const char* val) {
    JSONObject o(val);
    AddField(name, &o);
}

void JSONObject::SetField(int index, const JSONObject* obj) {
    if (!obj) {
        engine::Log::Error(kNullObjectError);
        return;
    }
    if (!IsType(Type::ARRAY)) {
        engine::Log::Warning(kNotArrayWarning);
        return;
    }
    // No key list to rebuild, since only arrays get this far.
    RefuseCycle([&] { m_tiny_node->Set(index, obj->m_tiny_node); });
}

void JSONObject::RemoveField(std::string_view name) {
    if (!IsType(Type::OBJECT)) {
        engine::Log::Warning(kNotObjectWarning);
        return;
    }
    m_tiny_node->Remove(name);
    SetKeys();
}

void JSONObject::Clear() {
    Value().Clear();
    SetKeys();
}

// Fills gaps only: names already present keep their value. With {"a":1} here and {"a":2,"b":3} in
// obj, the result is {"a":1,"b":3}. Values whose IsAny() is false are left out.
void JSONObject::AddTotalField(const JSONObject* obj) {
    if (!obj || !IsType(Type::OBJECT)) {
        engine::Log::Error(kCannotMergeError);
        return;
    }
    const NodePtr source = obj->m_tiny_node;  // keeps it alive if obj shares this tree
    for (const std::string& key : obj->keys()) {
        if (m_tiny_node->AsTable().Contains(key)) continue;
        const NodePtr& value = source->IsTable() ? source->Get(key) : Node::empty();
        if (value->IsAny()) m_tiny_node->Set(key, value);
    }
    // Rebuilt after the loop, not inside it, because the loop walks this very list when obj is the
    // same handle.
    SetKeys();
}

// The overwriting counterpart of AddTotalField: {"a":1} merged with {"a":2,"b":3} becomes
// {"a":2,"b":3}. It works on the top level, so a nested object is replaced as a whole, not merged.
void JSONObject::MergeTotalField(const JSONObject* obj) {
    if (!obj || !IsType(Type::OBJECT)) {
        engine::Log::Error(kCannotMergeError);
        return;
    }
    const NodePtr source = obj->m_tiny_node;
    for (const std::string& key : obj->keys()) {
        // Held by value, so the node stays available while Set replaces an entry, even if both
        // handles share one table.
        const NodePtr value = source->IsTable() ? source->Get(key) : Node::empty();
        if (value->IsAny()) m_tiny_node->Set(key, value);
    }
    SetKeys();
}

bool JSONObject::Merge(std::span<const uint8_t> incre_data) {
    if (incre_data.empty()) return false;
    try {
        std::lock_guard<std::mutex> lock(m_parser_lock);
        // The current node is passed as the base for the binary data. If the parser throws, the
        // assignment does not happen and this handle keeps its earlier node pointer.
        m_tiny_node = m_parser.LoadBinary(incre_data, m_tiny_node);
    } catch (const std::exception&) {
        engine::Log::Error("JSON FORMAT ERROR2!");
        return false;
    }
    if (IsType(Type::OBJECT)) SetKeys();
    return true;
}

// ---- printing ----

std::optional<std::string> JSONObject::print(bool pretty) const {
    // A handle without a node prints as empty text, not as nullopt.
    if (!m_tiny_node) return std::string();
    if (pretty) {
        std::lock_guard<std::mutex> lock(m_pretty_printer_lock);
        return m_pretty_printer.String(*m_tiny_node);
    }
    std::lock_guard<std::mutex> lock(m_printer_lock);
    return m_printer.String(*m_tiny_node);
}

}  // namespace game
