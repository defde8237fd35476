#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/FieldIO.h"
#include "engine/assets/LoadContext.h"
#include "engine/json/Node.h"
#include "engine/scene/Component.h"

namespace engine {

/// One field a scene author may set on a component kind.
struct FieldInfo {
    std::string name;
    std::string type;  // as docs and the checker show it: "float", "int list", "template", ...
    std::string role;  // what the values name, for the checker ("gridEvents"); often empty
    /// Reads the value into the component; false (the field keeps its value) when the
    /// node does not fit the type.
    std::function<bool(Component&, const json::Node&, LoadContext&)> read;
};

/// A component kind that scene and template files can name.
struct ComponentKind {
    std::string name;
    std::function<Component*(SceneObject&)> add;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
};

/// The component kinds by name. Engine and game register theirs at start-up:
///
///     ComponentRegistry::Register<HexGameStarter>("HexGameStarter")
///         .Field("FixDelay", &HexGameStarter::FixDelay)
///         .Field("StartEvents", &HexGameStarter::StartEvents);
class ComponentRegistry {
public:
    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentKind& kind) : m_kind(kind) {}
        /// `role` tells the content checker what the values name ("gridEvents").
        template <class F>
        Builder& Field(std::string name, F T::*member, std::string role = {}) {
            m_kind.fields.push_back(
                {std::move(name), std::string(FieldIO<F>::kType), std::move(role),
                 [member](Component& c, const json::Node& n, LoadContext& ctx) {
                     return FieldIO<F>::Read(n, static_cast<T&>(c).*member, ctx);
                 }});
            return *this;
        }

    private:
        ComponentKind& m_kind;
    };

    template <class T>
    static Builder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentKind& kind = Add(std::move(name));
        kind.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
        return Builder<T>(kind);
    }

    static const ComponentKind* Find(std::string_view name);
    static const std::vector<std::unique_ptr<ComponentKind>>& All();
    static void Clear();

private:
    static ComponentKind& Add(std::string name);
};

}  // namespace engine
