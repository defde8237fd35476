#include "engine/assets/ComponentRegistry.h"

#include "engine/core/EngineContext.h"

namespace engine {
namespace {
std::vector<std::unique_ptr<ComponentKind>>& Kinds() {
    static std::vector<std::unique_ptr<ComponentKind>> kinds;
    return kinds;
}
}  // namespace

const FieldInfo* ComponentKind::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

ComponentKind& ComponentRegistry::Add(std::string name) {
    for (auto& k : Kinds()) {
        if (k->name == name) {  // registering again replaces the fields
            k->fields.clear();
            return *k;
        }
    }
    Kinds().push_back(std::make_unique<ComponentKind>());
    Kinds().back()->name = std::move(name);
    return *Kinds().back();
}

const ComponentKind* ComponentRegistry::Find(std::string_view name) {
    for (const auto& k : Kinds())
        if (k->name == name) return k.get();
    return nullptr;
}

const std::vector<std::unique_ptr<ComponentKind>>& ComponentRegistry::All() {
    return Kinds();
}

void ComponentRegistry::Clear() {
    Kinds().clear();
}

namespace {
const bool kResetRegistered =
    EngineContext::OnReset(ResetStage::Services, [] { ComponentRegistry::Clear(); });
}  // namespace

}  // namespace engine
