#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/assets/FieldWriter.h"
#include "engine/assets/LoadContext.h"
#include "engine/json/Node.h"

namespace engine {

/// The argument content passes to a named method: none, or one plain value.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

// Owners travel as void*: for a component kind it points at the `Component` base, for any
// other registered type at the object itself. The typed calls in TypeRegistry.h do the casts.

/// One field of a registered type.
struct FieldInfo {
    std::string name;
    std::string type;  // as docs and the checker show it: "float", "int list", "template", ...
    std::string role;  // what the values name, for the checker ("gridEvents"); often empty
    std::type_index valueType = typeid(void);
    std::function<void*(void* owner)> address;
    /// Reads the value from a package file; false (the field keeps its value) when the node
    /// does not fit the type. Empty when the type cannot be read from a file.
    std::function<bool(void* owner, const json::Node&, LoadContext&)> read;
    /// Writes the value; empty when the type has no written form.
    std::function<void(const void* owner, FieldWriter&)> write;
};

/// One method content may call by name (timeline and animation events, the story graph).
struct MethodInfo {
    std::string name;
    std::string argType;  // "" when it takes nothing; "bool", "int", "float" or "text"
    /// False when the argument does not fit `argType` (the method is not called).
    std::function<bool(void* owner, const MethodArg&)> call;
};

/// The fields and methods of one registered type, in registration order.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const TypeInfo** slot = nullptr;  // TypeSlot of the type, cleared with the registration

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

/// The registration of a plain type, or null; set by TypeRegistry::Register<T>.
template <class T>
const TypeInfo*& TypeSlot() {
    static const TypeInfo* info = nullptr;
    return info;
}

/// A registered value as an object of its fields (null for an unregistered type).
void WriteFields(const TypeInfo* info, const void* owner, FieldWriter& w);
/// Sets the fields a JSON object names; false when the node is no object, a field is
/// unknown or a value does not fit (the fields that fit are set).
bool ReadFields(const TypeInfo* info, void* owner, const json::Node& n, LoadContext& ctx);

}  // namespace engine
