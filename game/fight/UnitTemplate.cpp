/*
 * Reads unit templates from JSON files of the package and keeps them by path. Load answers from
 * the cache or hands the file's text to Parse, which fills a default template through the
 * registered field table. RegisterUnitTemplate must therefore run before the first Load.
 */
#include "game/fight/UnitTemplate.h"

#include <map>

#include "engine/assets/LoadContext.h"
#include "engine/assets/Package.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"

namespace game {
namespace {

// Forgotten by a process reset.
struct UnitTemplateCache {
    // The transparent std::less<> allows lookups by string_view without building a string.
    std::map<std::string, std::shared_ptr<const UnitTemplate>, std::less<>> cache;
};

std::map<std::string, std::shared_ptr<const UnitTemplate>, std::less<>>& Cache() {
    return engine::EngineContext::Part<UnitTemplateCache>(engine::ResetStage::Services,
                                                          engine::PartLife::UntilReset)
        .cache;
}

}  // namespace

// Parse knows just the fields listed here: a new member of UnitTemplate needs an entry, or files
// that set it are refused as having an unknown field.
void RegisterUnitTemplate() {
    engine::TypeRegistry::Register<UnitTemplate>("UnitTemplate")
        .Field("faction", &UnitTemplate::faction)
        .Field("health", &UnitTemplate::health)
        .Field("attackPower", &UnitTemplate::attackPower)
        .Field("attackSpeed", &UnitTemplate::attackSpeed)
        .Range(0, 1e30, true)  // one attack every 1 / attackSpeed seconds
        .Field("engageDistance", &UnitTemplate::engageDistance)
        .Range(0)
        .Field("guardDistance", &UnitTemplate::guardDistance)
        .Range(0);
}

std::shared_ptr<UnitTemplate> UnitTemplate::Parse(std::string_view text, std::string& error) {
    engine::json::Parser parser;
    const engine::json::NodePtr root = parser.Load(text);
    if (!root || !root->IsTable()) {
        error = "not a JSON object";
        return nullptr;
    }
    std::string kind;
    if (!engine::ReadValue(*root->Get("kind"), kind) || kind != "UnitTemplate") {
        error = "its kind is not \"UnitTemplate\"";
        return nullptr;
    }
    const engine::TypeInfo* info = engine::TypeSlot<UnitTemplate>();
    if (!info) {
        error = "UnitTemplate is not registered";
        return nullptr;
    }
    // Starts from the member defaults, so {"kind": "UnitTemplate", "health": 20} yields 20 health
    // and an attackPower of 2.
    auto out = std::make_shared<UnitTemplate>();
    engine::LoadContext ctx("UnitTemplate");
    for (const auto& entry : root->AsTable()) {
        if (entry.key == "kind") continue;
        const engine::FieldInfo* f = info->FindField(entry.key);
        // Strict on purpose of the format: one misspelt key or wrong value type rejects the whole
        // file, and the partly filled template is dropped.
        if (!f) {
            error = "unknown field " + std::string(entry.key);
            return nullptr;
        }
        if (!f->read(out.get(), *entry.value, ctx)) {
            error = std::string(entry.key) + ": expected " + f->type;
            return nullptr;
        }
    }
    return out;
}

std::shared_ptr<const UnitTemplate> UnitTemplate::Load(std::string_view path) {
    auto& cache = Cache();
    // A hit may be null, since failures are stored too. A bad file is thus parsed and logged once,
    // and stays null until the cache is cleared.
    if (const auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const UnitTemplate> loaded;
    const engine::Package* package = engine::Package::Current();
    static constexpr std::string_view kJson[] = {".json"};
    if (package && !path.empty()) {
        if (const auto text = package->LoadText(path, kJson)) {
            std::string error;
            loaded = Parse(*text, error);
            if (!loaded) engine::Log::Error("unit template " + std::string(path) + ": " + error);
        }
    }
    cache.emplace(std::string(path), loaded);
    return loaded;
}

// Templates still held through a shared_ptr outlive this, and units keep their own copies; later
// Loads read the files again.
void UnitTemplate::ClearCache() {
    engine::EngineContext::Drop<UnitTemplateCache>();
}

}  // namespace game
