#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/FieldWriter.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TemplateRef.h"
#include "engine/assets/TypeInfo.h"
#include "engine/json/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// How a field type is read from a package file and written out. Each has
///     static std::string Type();                                  // the name docs show
///     static bool Read(const json::Node&, F&, LoadContext&);       // optional
///     static void Write(FieldWriter&, const F&);                   // optional
/// A type without a specialisation is a record: a type registered with
/// TypeRegistry::Register, read and written as an object of its fields.
/// Renderer types (materials, sprites) add theirs in engine/render/RenderFields.h.
template <class F>
struct FieldIO {
    static std::string Type() { return "record"; }
    static bool Read(const json::Node& n, F& out, LoadContext& ctx) {
        return ReadFields(TypeSlot<F>(), &out, n, ctx);
    }
    static void Write(FieldWriter& w, const F& v) { WriteFields(TypeSlot<F>(), &v, w); }
};

template <class F>
concept ReadableField = requires(const json::Node& n, F& out, LoadContext& ctx) {
    { FieldIO<F>::Read(n, out, ctx) } -> std::same_as<bool>;
};
template <class F>
concept WritableField = requires(FieldWriter& w, const F& v) {
    FieldIO<F>::Write(w, v);
};

namespace field_detail {
inline void Write(FieldWriter& w, bool v) {
    w.Bool(v);
}
inline void Write(FieldWriter& w, int v) {
    w.Int(v);
}
inline void Write(FieldWriter& w, uint32_t v) {
    w.Int(v);
}
inline void Write(FieldWriter& w, float v) {
    w.Float(v);
}
inline void Write(FieldWriter& w, double v) {
    w.Float(v);
}
inline void Write(FieldWriter& w, const std::string& v) {
    w.String(v);
}
inline void Write(FieldWriter& w, Int2 v) {
    w.BeginArray().Int(v.x).Int(v.y).EndArray();
}
inline void Write(FieldWriter& w, Vec2 v) {
    w.BeginArray().Float(v.x).Float(v.y).EndArray();
}
inline void Write(FieldWriter& w, Vec3 v) {
    w.BeginArray().Float(v.x).Float(v.y).Float(v.z).EndArray();
}
inline void Write(FieldWriter& w, const Quat& v) {
    Write(w, v.EulerAngles());
}
inline void Write(FieldWriter& w, Color v) {
    w.BeginArray().Float(v.r).Float(v.g).Float(v.b).Float(v.a).EndArray();
}
}  // namespace field_detail

#define ENGINE_FIELD_TYPE(T, NAME)                                                                \
    template <>                                                                                   \
    struct FieldIO<T> {                                                                           \
        static std::string Type() { return NAME; }                                                \
        static bool Read(const json::Node& n, T& out, LoadContext&) { return ReadValue(n, out); } \
        static void Write(FieldWriter& w, const T& v) { field_detail::Write(w, v); }              \
    }
ENGINE_FIELD_TYPE(bool, "bool");
ENGINE_FIELD_TYPE(int, "int");
ENGINE_FIELD_TYPE(uint32_t, "layer mask");
ENGINE_FIELD_TYPE(float, "float");
ENGINE_FIELD_TYPE(double, "number");
ENGINE_FIELD_TYPE(std::string, "text");
ENGINE_FIELD_TYPE(Int2, "[x, y] whole numbers");
ENGINE_FIELD_TYPE(Vec2, "[x, y]");
ENGINE_FIELD_TYPE(Vec3, "[x, y, z]");
ENGINE_FIELD_TYPE(Quat, "[x, y, z] degrees");
ENGINE_FIELD_TYPE(Color, "[r, g, b, a]");
#undef ENGINE_FIELD_TYPE

/// An enumeration: its number.
template <class F>
requires std::is_enum_v<F>
struct FieldIO<F> {
    static std::string Type() { return "int"; }
    static bool Read(const json::Node& n, F& out, LoadContext&) {
        int v = 0;
        if (!ReadValue(n, v)) return false;
        out = static_cast<F>(v);
        return true;
    }
    static void Write(FieldWriter& w, const F& v) {
        w.Int(static_cast<long long>(static_cast<std::underlying_type_t<F>>(v)));
    }
};

/// A list; read whole or not at all.
template <class T>
struct FieldIO<std::vector<T>> {
    static std::string Type() { return FieldIO<T>::Type() + " list"; }
    static bool Read(const json::Node& n, std::vector<T>& out,
                     LoadContext& ctx) requires ReadableField<T> {
        if (!n.IsArray()) return false;
        std::vector<T> items;
        // Items keep their place: a reference item hands its address to a later fix-up.
        items.reserve(n.AsArray().size());
        for (const json::NodePtr& item : n.AsArray()) {
            LoadContext::Scope at(ctx, items.size());
            if (!FieldIO<T>::Read(*item, items.emplace_back(), ctx)) return false;
        }
        out = std::move(items);
        return true;
    }
    static void Write(FieldWriter& w, const std::vector<T>& v) requires WritableField<T> {
        w.BeginArray();
        for (const T& item : v)
            FieldIO<T>::Write(w, item);
        w.EndArray();
    }
};

/// A list of exactly N items.
template <class T, size_t N>
struct FieldIO<std::array<T, N>> {
    static std::string Type() { return FieldIO<T>::Type() + " list of " + std::to_string(N); }
    static bool Read(const json::Node& n, std::array<T, N>& out,
                     LoadContext& ctx) requires ReadableField<T> {
        if (!n.IsArray() || n.AsArray().size() != N) return false;
        std::array<T, N> items{};
        for (size_t i = 0; i < N; ++i)
            if (!FieldIO<T>::Read(*n.AsArray()[i], items[i], ctx)) return false;
        out = std::move(items);
        return true;
    }
    static void Write(FieldWriter& w, const std::array<T, N>& v) requires WritableField<T> {
        w.BeginArray();
        for (const T& item : v)
            FieldIO<T>::Write(w, item);
        w.EndArray();
    }
};

/// A map of pairs in its own order (std::map, the tables' record maps): written as an
/// object from key to value; not read from files.
template <class F>
concept KeyedRange = !std::is_same_v<F, std::string> && requires(const F& m) {
    m.begin()->first;
    m.begin()->second;
    m.end();
};

template <KeyedRange F>
struct FieldIO<F> {
    using Key = std::remove_cvref_t<decltype(std::declval<const F&>().begin()->first)>;
    using Value = std::remove_cvref_t<decltype(std::declval<const F&>().begin()->second)>;

    static std::string Type() { return FieldIO<Value>::Type() + " by key"; }
    /// Maps keyed by text read from an object (an animator's triggers).
    static bool Read(const json::Node& n, F& out, LoadContext& ctx) requires(
        std::is_same_v<Key, std::string>&& ReadableField<Value>) {
        if (!n.IsTable()) return false;
        F items;
        for (const auto& entry : n.AsTable()) {
            Value v{};
            if (!FieldIO<Value>::Read(*entry.value, v, ctx)) return false;
            items.emplace(std::string(entry.key), std::move(v));
        }
        out = std::move(items);
        return true;
    }
    static void Write(FieldWriter& w, const F& map) requires WritableField<Value> {
        w.BeginObject();
        for (const auto& [key, value] : map) {
            if constexpr (std::is_integral_v<Key>) {
                char text[24];
                const auto end = std::to_chars(text, text + sizeof text, key).ptr;
                w.Key(std::string_view(text, static_cast<size_t>(end - text)));
            } else {
                w.Key(key);
            }
            FieldIO<Value>::Write(w, value);
        }
        w.EndObject();
    }
};

/// Shared resources have their own field types where they are defined (materials and
/// sprites in engine/render/RenderFields.h); this one stops a field whose header was missed.
template <class T>
struct FieldIO<std::shared_ptr<T>> {
    static_assert(sizeof(T) == 0, "include the header that defines this resource's FieldIO");
};

/// A template by resource path; the checker reports paths that name no file.
template <>
struct FieldIO<TemplateRef> {
    static std::string Type() { return "template"; }
    static bool Read(const json::Node& n, TemplateRef& out, LoadContext&) {
        return ReadValue(n, out.path);
    }
    static void Write(FieldWriter& w, const TemplateRef& v) { w.String(v.path); }
};

/// An object of the same file, {"ref": "Path/Below"}; a component reference takes the
/// first component of that kind on the object. Set once the whole file is read. Written
/// as the target object's name, or null.
template <class T>
struct FieldIO<Ref<T>> {
    static std::string Type() { return "reference"; }
    static bool Read(const json::Node& n, Ref<T>& out, LoadContext& ctx) {
        if (n.IsNull()) {
            out.Reset();
            return true;
        }
        std::string path;
        if (!n.IsTable() || !ReadValue(*n.Get("ref"), path)) return false;
        Ref<T>* field = &out;
        ctx.Later([field, path, &ctx] {
            SceneObject* target = ctx.Resolve(path);
            if (!target) {
                ctx.Error("reference \"" + path + "\" names no object of this file");
                return;
            }
            if (ctx.IsAmbiguous(path))
                ctx.Warning("reference \"" + path +
                            "\" names more than one object of this file; the first is taken");
            if constexpr (std::is_same_v<T, SceneObject>) {
                *field = target;
            } else {
                T* component = target->GetComponent<T>();
                if (!component) {
                    ctx.Error("reference \"" + path + "\" names an object without that component");
                    return;
                }
                *field = component;
            }
        });
        return true;
    }
    static void Write(FieldWriter& w, const Ref<T>& v) {
        const T* target = v.Get();
        if (!target) {
            w.Null();
        } else if constexpr (std::is_same_v<T, SceneObject>) {
            w.String(target->name());
        } else {
            w.String(target->sceneObject().name());
        }
    }
};

}  // namespace engine
