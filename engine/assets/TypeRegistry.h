#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/FieldIO.h"
#include "engine/assets/TypeInfo.h"
#include "engine/scene/Component.h"

namespace engine {

namespace type_detail {
// The argument a method of parameter type A receives, converted from what content passed;
// numbers may come as text (table cells), whole numbers stand for floats.
template <class A>
std::optional<A> Convert(const MethodArg& arg) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
    } else if constexpr (std::is_integral_v<A>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* s = std::get_if<std::string>(&arg)) {
            A v{};
            const auto r = std::from_chars(s->data(), s->data() + s->size(), v);
            if (r.ec == std::errc() && r.ptr == s->data() + s->size()) return v;
        }
    } else if constexpr (std::is_floating_point_v<A>) {
        // from_chars takes "nan" and "inf": a method never sees either.
        if (auto* f = std::get_if<float>(&arg); f && std::isfinite(*f)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* s = std::get_if<std::string>(&arg)) {
            A v{};
            const auto r = std::from_chars(s->data(), s->data() + s->size(), v);
            if (r.ec == std::errc() && r.ptr == s->data() + s->size() && std::isfinite(v)) return v;
        }
    } else {
        static_assert(std::is_constructible_v<A, const std::string&>,
                      "a named method takes nothing, or one bool, number or text");
        if (auto* s = std::get_if<std::string>(&arg)) return A(*s);
    }
    return std::nullopt;
}

// Whether every number of a value lies in [low, high] (above low when `low` is open).
inline bool InRange(double v, double low, double high, bool open) {
    return (open ? v > low : v >= low) && v <= high;
}
inline bool InRange(Vec2 v, double low, double high, bool open) {
    return InRange(v.x, low, high, open) && InRange(v.y, low, high, open);
}
inline bool InRange(Vec3 v, double low, double high, bool open) {
    return InRange(v.x, low, high, open) && InRange(v.y, low, high, open) &&
           InRange(v.z, low, high, open);
}
template <class T>
bool InRange(const std::vector<T>& v, double low, double high, bool open) {
    for (const T& item : v)
        if (!InRange(item, low, high, open)) return false;
    return true;
}

inline std::string Number(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

template <class A>
std::string ArgType() {
    if constexpr (std::is_same_v<A, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<A>)
        return "int";
    else if constexpr (std::is_floating_point_v<A>)
        return "float";
    else
        return "text";
}
}  // namespace type_detail

/// Registers the fields and methods of `T`, whose owners travel as `Base*` (see TypeInfo.h).
template <class T, class Base = T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// `role` tells the content checker what the values name ("gridEvents").
    /// A field `T` has from a plain base, as its own.
    template <class F, class B>
    requires(!std::is_same_v<B, T> &&
             std::is_base_of_v<B, T>) TypeBuilder& Field(std::string name, F B::*member,
                                                         std::string role = {}) {
        return Field(std::move(name), static_cast<F T::*>(member), std::move(role));
    }

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member, std::string role = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldIO<F>::Type();
        f.role = std::move(role);
        f.valueType = typeid(F);
        f.address = [member](void* owner) -> void* { return &(Owner(owner)->*member); };
        if constexpr (ReadableField<F>) {
            f.read = [member](void* owner, const json::Node& n, LoadContext& ctx) {
                return FieldIO<F>::Read(n, Owner(owner)->*member, ctx);
            };
        }
        if constexpr (WritableField<F>) {
            f.write = [member](const void* owner, FieldWriter& w) {
                FieldIO<F>::Write(w, Owner(const_cast<void*>(owner))->*member);
            };
        }
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    /// The last field refuses numbers outside [low, high] (above `low` with `open`): sizes,
    /// lengths and planes that a negative value turns inside out. The field keeps its value.
    TypeBuilder& Range(double low, double high = 1e30, bool open = false) {
        FieldInfo& f = m_info.fields.back();
        const std::type_index known[] = {typeid(float), typeid(double), typeid(Vec2), typeid(Vec3),
                                         typeid(std::vector<float>)};
        if (std::find(std::begin(known), std::end(known), f.valueType) == std::end(known))
            throw std::logic_error("Range on " + f.name + ", a field of a type it cannot check");
        f.type += open ? ", above " : ", at least ";
        f.type += type_detail::Number(low);
        if (high < 1e30) f.type += " and at most " + type_detail::Number(high);
        f.read = [address = f.address, low, high, open, valueType = f.valueType](
                     void* owner, const json::Node& n, LoadContext& ctx) {
            return RangeRead(address(owner), valueType, n, ctx, low, high, open);
        };
        return *this;
    }
    /// Above `low`.
    TypeBuilder& Above(double low) { return Range(low, 1e30, true); }

    /// A method content may call by name: `void M()` or `void M(A)`, A a bool, number or
    /// text; what it returns is dropped.
    template <class R>
    TypeBuilder& Method(std::string name, R (T::*method)()) {
        return AddMethod(std::move(name), "", [method](T& t, const MethodArg&) {
            (t.*method)();
            return true;
        });
    }
    template <class R, class A>
    TypeBuilder& Method(std::string name, R (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return AddMethod(std::move(name), type_detail::ArgType<Arg>(),
                         [method](T& t, const MethodArg& arg) {
                             auto v = type_detail::Convert<Arg>(arg);
                             if (!v) return false;
                             (t.*method)(*v);
                             return true;
                         });
    }

private:
    static T* Owner(void* owner) { return static_cast<T*>(static_cast<Base*>(owner)); }

    template <class F>
    static bool RangeReadAs(void* at, const json::Node& n, LoadContext& ctx, double low,
                            double high, bool open) {
        F value = *static_cast<F*>(at);
        if (!FieldIO<F>::Read(n, value, ctx) || !type_detail::InRange(value, low, high, open))
            return false;
        *static_cast<F*>(at) = std::move(value);
        return true;
    }
    static bool RangeRead(void* at, std::type_index type, const json::Node& n, LoadContext& ctx,
                          double low, double high, bool open) {
        if (type == typeid(float)) return RangeReadAs<float>(at, n, ctx, low, high, open);
        if (type == typeid(double)) return RangeReadAs<double>(at, n, ctx, low, high, open);
        if (type == typeid(Vec2)) return RangeReadAs<Vec2>(at, n, ctx, low, high, open);
        if (type == typeid(Vec3)) return RangeReadAs<Vec3>(at, n, ctx, low, high, open);
        if (type == typeid(std::vector<float>))
            return RangeReadAs<std::vector<float>>(at, n, ctx, low, high, open);
        return false;  // not reached: Range refuses other types
    }

    template <class Call>
    TypeBuilder& AddMethod(std::string name, std::string argType, Call call) {
        m_info.methods.push_back(
            {std::move(name), std::move(argType),
             [call](void* owner, const MethodArg& arg) { return call(*Owner(owner), arg); }});
        return *this;
    }

    TypeInfo& m_info;
};

/// Plain types by name: table records, value types inside components. Register once at
/// start-up (registering again replaces the fields and methods):
///
///     TypeRegistry::Register<MapEventPair>("MapEventPair")
///         .Field("eventType", &MapEventPair::eventType)
///         .Field("eventParam", &MapEventPair::eventParam);
///
/// Component kinds have their own registry (ComponentRegistry.h) with the same builder.
class TypeRegistry {
public:
    template <class T>
    static TypeBuilder<T> Register(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T), &TypeSlot<T>());
        return TypeBuilder<T>(info);
    }
    template <class T>
    static const TypeInfo* Find() {
        return TypeSlot<T>();
    }
    static const TypeInfo* Find(std::string_view name);
    /// By the dynamic type of a value, for types with virtual functions.
    static const TypeInfo* Find(std::type_index type);
    static void Clear();

private:
    static TypeInfo& Add(std::string name, std::type_index type, const TypeInfo** slot);
};

/// The registration of an owner: a component's kind (by its dynamic type) or a plain
/// type's. Null when the type was not registered.
const TypeInfo* RegisteredTypeOf(const Component& c);
template <class Owner>
const TypeInfo* RegisteredTypeOf(const Owner& owner) {
    if constexpr (std::is_base_of_v<Component, Owner>) {
        return RegisteredTypeOf(static_cast<const Component&>(owner));
    } else {
        (void)owner;
        return TypeSlot<Owner>();
    }
}

namespace type_detail {
template <class Owner>
void* Erase(Owner& owner) {
    if constexpr (std::is_base_of_v<Component, Owner>)
        return static_cast<Component*>(&owner);
    else
        return &owner;
}
}  // namespace type_detail

/// A field by name, typed: null when the owner's type has no such field or it is not an F.
/// Borrowed for the call, like any raw pointer into a scene thing.
template <class F, class Owner>
F* FieldPointer(Owner& owner, std::string_view field) {
    const TypeInfo* info = RegisteredTypeOf(owner);
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f || f->valueType != typeid(F)) return nullptr;
    return static_cast<F*>(f->address(type_detail::Erase(owner)));
}

/// A copy of a field's value; nothing when there is no such field of type F.
template <class F, class Owner>
std::optional<F> GetField(const Owner& owner, std::string_view field) {
    if (const F* p = FieldPointer<F>(const_cast<Owner&>(owner), field)) return *p;
    return std::nullopt;
}

/// Sets a field by name; false (nothing changes) when there is no such field of type F.
template <class F, class Owner>
bool SetField(Owner& owner, std::string_view field, F value) {
    F* p = FieldPointer<F>(owner, field);
    if (!p) return false;
    *p = std::move(value);
    return true;
}

/// The argument a content file gives (a timeline clip, a story node): null or missing is
/// nothing, true/false a bool, a whole number an int, any other number a float, text text.
/// False when the node is a list or an object.
bool ReadMethodArg(const json::Node* node, MethodArg& out);

/// Calls a named method for content: logs an error line naming owner and method, and
/// returns false, when there is no such method or the argument does not fit it.
bool CallMethod(const TypeInfo* info, void* owner, std::string_view method, const MethodArg& arg);
template <class Owner>
bool CallMethod(Owner& owner, std::string_view method, const MethodArg& arg = {}) {
    return CallMethod(RegisteredTypeOf(owner), type_detail::Erase(owner), method, arg);
}

/// Every field of the owner that has a written form, as an object.
template <class Owner>
void WriteFields(const Owner& owner, FieldWriter& w) {
    WriteFields(RegisteredTypeOf(owner), type_detail::Erase(const_cast<Owner&>(owner)), w);
}

}  // namespace engine
