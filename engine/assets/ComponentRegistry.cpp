/*
 * Keeps one table of component kinds that can be searched by name, through a scan of the owning
 * list, and by C++ type, through a map of plain pointers into that list. `Add` fills both and
 * hands back the kind for its fields and methods to be filled in.
 */
#include "engine/assets/ComponentRegistry.h"

#include <unordered_map>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {
struct Kinds {
    std::vector<std::unique_ptr<ComponentKind>> list;
    std::unordered_map<std::type_index, ComponentKind*> byType;
};

// Forgotten by a process reset; the session registers its kinds again.
Kinds& State() {
    return EngineContext::Part<Kinds>(ResetStage::Services, PartLife::UntilReset);
}
}  // namespace

ComponentKind& ComponentRegistry::Add(std::string name, std::type_index type) {
    Kinds& s = State();
    ComponentKind* kind = nullptr;
    for (auto& k : s.list)
        if (k->name == name) kind = k.get();
    if (kind) {  // registering again replaces the fields and methods
        kind->fields.clear();
        kind->methods.clear();
        // The name may return with another C++ type; left in place, the old type would still lead
        // to this kind.
        s.byType.erase(kind->type);
    } else {
        // Held by pointer, so a kind's address survives growth of the list; `byType` and callers
        // keep such addresses.
        kind = s.list.emplace_back(std::make_unique<ComponentKind>()).get();
        kind->name = std::move(name);
    }
    kind->type = type;
    // A type registered under two names is found here as the later one, while `Find` knows both.
    s.byType[type] = kind;
    return *kind;
}

const ComponentKind* ComponentRegistry::Find(std::string_view name) {
    for (const auto& k : State().list)
        if (k->name == name) return k.get();
    return nullptr;
}

const ComponentKind* ComponentRegistry::KindOf(const Component& component) {
    const auto& byType = State().byType;
    // Exact type only: a class derived from a registered one is not found through its base.
    const auto it = byType.find(typeid(component));
    return it == byType.end() ? nullptr : it->second;
}

const std::vector<std::unique_ptr<ComponentKind>>& ComponentRegistry::All() {
    return State().list;
}

void ComponentRegistry::Clear() {
    EngineContext::Drop<Kinds>();
}

const TypeInfo* RegisteredTypeOf(const Component& c) {
    return ComponentRegistry::KindOf(c);
}

}  // namespace engine
