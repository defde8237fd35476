#pragma once

#include <optional>
#include <string>

#include "engine/assets/FieldIO.h"

namespace engine {

/// A value that may be missing (a node's payload record left out of its file): null or
/// absent leaves it missing, anything else is read as the value.
template <class T>
struct FieldIO<std::optional<T>> {
    static std::string Type() { return FieldIO<T>::Type(); }
    static bool Read(const json::Node& n, std::optional<T>& out,
                     LoadContext& ctx) requires ReadableField<T> {
        if (n.IsNull()) {
            out.reset();
            return true;
        }
        T value{};
        if (!FieldIO<T>::Read(n, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static void Write(FieldWriter& w, const std::optional<T>& v) requires WritableField<T> {
        if (v)
            FieldIO<T>::Write(w, *v);
        else
            w.Null();
    }
};

}  // namespace engine
