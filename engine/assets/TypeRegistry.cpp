/*
 * Keeps the table of types whose fields and methods content can reach by name. Add hands out an
 * entry for the caller to fill; WriteFields, ReadFields and CallMethod then run the functions
 * stored in it on an untyped owner pointer. That owner must be of the type the entry describes,
 * because a void* cannot tell. A type's slot points at its entry as well, so Add and Clear change
 * slot and table together.
 */
#include "engine/assets/TypeRegistry.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Entries are held by pointer so that slots and the results of Find stay valid when the vector
// grows. The function-local static is made on first use, so registrations run during static
// initialisation find it ready.
std::vector<std::unique_ptr<TypeInfo>>& Types() {
    static std::vector<std::unique_ptr<TypeInfo>> types;
    return types;
}

// The cases follow the order of the alternatives in MethodArg. A new alternative needs its own
// case, since std::get in the default throws for anything but a string.
std::string ArgText(const MethodArg& arg) {
    switch (arg.index()) {
        case 0:
            return "nothing";
        case 1:
            return std::get<bool>(arg) ? "true" : "false";
        case 2:
            return std::to_string(std::get<int>(arg));
        case 3:
            return std::to_string(std::get<float>(arg));
        default:
            return "\"" + std::get<std::string>(arg) + "\"";
    }
}
}  // namespace

// The result points into the fields vector, so adding a field to the type may invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

void WriteFields(const TypeInfo* info, const void* owner, FieldWriter& w) {
    if (!info) {
        w.Null();
        return;
    }
    w.BeginObject();
    for (const FieldInfo& f : info->fields) {
        // A field without a writer leaves no key at all, not a null.
        if (!f.write) continue;
        w.Key(f.name);
        f.write(owner, w);
    }
    w.EndObject();
}

// Walks the file's entries, not the type's fields, so a field the file omits keeps its value. A
// bad entry does not stop the walk: if the second of three is misspelt, the first and third are
// still set and the result is false.
bool ReadFields(const TypeInfo* info, void* owner, const json::Node& n, LoadContext& ctx) {
    if (!info || !n.IsTable()) return false;
    bool fits = true;
    for (const auto& entry : n.AsTable()) {
        LoadContext::Scope at(ctx, entry.key);
        const FieldInfo* f = info->FindField(entry.key);
        // A field that exists but cannot be read from a file is reported as unknown too.
        if (!f || !f->read) {
            ctx.Error(info->name + ": unknown field " + entry.key);
            fits = false;
        } else if (!f->read(owner, *entry.value, ctx)) {
            ctx.Error(info->name + "." + entry.key + ": expected " + f->type);
            fits = false;
        }
    }
    return fits;
}

// Matches by type, not by name: registering a type again reuses its entry at the same address,
// emptied and perhaps renamed, so pointers to the entry hold but pointers to its old members do
// not.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, const TypeInfo** slot) {
    TypeInfo* info = nullptr;
    for (auto& t : Types())
        if (t->type == type) info = t.get();
    if (info) {
        info->fields.clear();
        info->methods.clear();
        info->name = std::move(name);
    } else {
        info = Types().emplace_back(std::make_unique<TypeInfo>()).get();
        info->name = std::move(name);
        info->type = type;
        info->slot = slot;
    }
    *slot = info;
    return *info;
}

// If two types carry the same name, the one registered first is returned.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    for (const auto& t : Types())
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    for (const auto& t : Types())
        if (t->type == type) return t.get();
    return nullptr;
}

void TypeRegistry::Clear() {
    // The slots are statics that outlive the entries, so they are set to null before the entries
    // are destroyed.
    for (auto& t : Types())
        *t->slot = nullptr;
    Types().clear();
}

// A missing node and a JSON null both mean no argument. A list or table returns false and leaves
// out as it was.
bool ReadMethodArg(const json::Node* node, MethodArg& out) {
    if (!node || !node->IsAny() || node->IsNull()) {
        out = std::monostate{};
    } else if (node->IsBool()) {
        out = node->AsBool();
    } else if (node->IsString()) {
        out = node->AsString();
    } else if (node->IsNumber()) {
        const double d = node->AsNumber();
        // 3 and 3.0 become the int 3, 2.5 a float. 3000000000 is whole but beyond int, where the
        // cast would be undefined, so it becomes a float as well.
        if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0)
            out = static_cast<int>(d);
        else
            out = static_cast<float>(d);
    } else {
        return false;
    }
    return true;
}

// True means the method was called; each failure logs one line and returns false.
bool CallMethod(const TypeInfo* info, void* owner, std::string_view method, const MethodArg& arg) {
    if (!info) {
        Log::Error("method " + std::string(method) + ": the owner's type is not registered");
        return false;
    }
    const MethodInfo* m = info->FindMethod(method);
    if (!m) {
        Log::Error(info->name + " has no method " + std::string(method));
        return false;
    }
    if (!m->call(owner, arg)) {
        // With a text argument for a float method this reads like: Door.Open: expected float, got
        // "fast".
        Log::Error(info->name + "." + m->name + ": expected " +
                   (m->argType.empty() ? std::string("no argument") : m->argType) + ", got " +
                   ArgText(arg));
        return false;
    }
    return true;
}

}  // namespace engine
