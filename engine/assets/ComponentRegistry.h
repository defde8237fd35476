#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace engine {

/// A component kind that scene and template files can name: its fields (owners are the
/// `Component` base) and the methods content may call.
struct ComponentKind : TypeInfo {
    std::function<Component*(SceneObject&)> add;
};

/// The component kinds by name. Engine and game register theirs at start-up:
///
///     ComponentRegistry::Register<HexGameStarter>("HexGameStarter")
///         .Field("FixDelay", &HexGameStarter::FixDelay)
///         .Field("StartEvents", &HexGameStarter::StartEvents)
///         .Method("PlayMerge", &HexGameStarter::PlayMerge);
///
/// At run time: `engine::SetField(starter, "FixDelay", 2.0f)`,
/// `engine::GetField<float>(starter, "FixDelay")`, `engine::CallMethod(c, "PlayMerge")`
/// (TypeRegistry.h), for any component whose kind is registered.
class ComponentRegistry {
public:
    template <class T>
    using Builder = TypeBuilder<T, Component>;

    template <class T>
    static Builder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentKind& kind = Add(std::move(name), typeid(T));
        kind.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
        return Builder<T>(kind);
    }

    static const ComponentKind* Find(std::string_view name);
    /// The kind of a component by its dynamic type; null when that type is not registered.
    static const ComponentKind* KindOf(const Component& component);
    static const std::vector<std::unique_ptr<ComponentKind>>& All();
    static void Clear();

private:
    static ComponentKind& Add(std::string name, std::type_index type);
};

}  // namespace engine
