#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonValues.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TemplateRef.h"
#include "engine/json/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// How a field type is read from a scene or template file. Plain values use ReadValue;
/// the specialisations below add references, templates, materials and sprites.
template <class F>
struct FieldIO {
    static constexpr std::string_view kType = "value";
    static bool Read(const json::Node& n, F& out, LoadContext&) { return ReadValue(n, out); }
};

#define ENGINE_FIELD_TYPE(T, NAME)                                                                \
    template <>                                                                                   \
    struct FieldIO<T> {                                                                           \
        static constexpr std::string_view kType = NAME;                                           \
        static bool Read(const json::Node& n, T& out, LoadContext&) { return ReadValue(n, out); } \
    }
ENGINE_FIELD_TYPE(bool, "bool");
ENGINE_FIELD_TYPE(int, "int");
ENGINE_FIELD_TYPE(uint32_t, "layer mask");
ENGINE_FIELD_TYPE(float, "float");
ENGINE_FIELD_TYPE(std::string, "text");
ENGINE_FIELD_TYPE(Int2, "[x, y] whole numbers");
ENGINE_FIELD_TYPE(Vec2, "[x, y]");
ENGINE_FIELD_TYPE(Vec3, "[x, y, z]");
ENGINE_FIELD_TYPE(Color, "[r, g, b, a]");
ENGINE_FIELD_TYPE(std::vector<int>, "int list");
ENGINE_FIELD_TYPE(std::vector<float>, "float list");
ENGINE_FIELD_TYPE(std::vector<std::string>, "text list");
#undef ENGINE_FIELD_TYPE

/// A template by resource path; the checker reports paths that name no file.
template <>
struct FieldIO<TemplateRef> {
    static constexpr std::string_view kType = "template";
    static bool Read(const json::Node& n, TemplateRef& out, LoadContext&) {
        return ReadValue(n, out.path);
    }
};

template <>
struct FieldIO<std::vector<TemplateRef>> {
    static constexpr std::string_view kType = "template list";
    static bool Read(const json::Node& n, std::vector<TemplateRef>& out, LoadContext&) {
        std::vector<std::string> paths;
        if (!ReadValue(n, paths)) return false;
        out.clear();
        for (auto& p : paths)
            out.push_back({std::move(p)});
        return true;
    }
};

template <>
struct FieldIO<std::shared_ptr<const Material>> {
    static constexpr std::string_view kType = "material";
    static bool Read(const json::Node& n, std::shared_ptr<const Material>& out, LoadContext&) {
        std::string path;
        if (!ReadValue(n, path)) return false;
        out = Materials::Load(path);  // logs when missing; the field stays null
        return true;
    }
};

template <>
struct FieldIO<std::shared_ptr<const Sprite>> {
    static constexpr std::string_view kType = "sprite";
    static bool Read(const json::Node& n, std::shared_ptr<const Sprite>& out, LoadContext&) {
        std::string path;
        if (!ReadValue(n, path)) return false;
        out = Sprites::Load(path);
        return true;
    }
};

/// An object of the same file, {"ref": "Path/Below"}; a component reference takes the
/// first component of that kind on the object. Set once the whole file is read.
template <class T>
struct FieldIO<Ref<T>> {
    static constexpr std::string_view kType = "reference";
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
};

}  // namespace engine
