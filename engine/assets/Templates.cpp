/*
 * Builds scene objects from the current package's JSON files, both single templates and whole
 * scenes. Each path goes through LoadJson, which keeps the parsed tree so that later copies skip
 * the disk and the parser. ReadObject then makes the objects, and the context's fixups run last,
 * once all of them exist. The cache is keyed by path alone, so it has to be cleared when another
 * package is opened.
 */
#include "engine/assets/Templates.h"

#include <map>
#include <string>

#include "engine/assets/LoadContext.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/Package.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

constexpr std::string_view kJson[] = {".json"};

// Forgotten by a process reset.
struct TemplateCache {
    // std::less<> lets find take a string_view without building a string for each lookup.
    std::map<std::string, json::NodePtr, std::less<>> cache;
    // The name of a template's copies, made once ("Root(Clone)"), and the root's own, held
    // so that the copies do not intern it afresh each time.
    struct Names {
        SharedName clone, root;
    };
    std::map<std::string, Names, std::less<>> cloneNames;
};

TemplateCache& Parts() {
    return EngineContext::Part<TemplateCache>(ResetStage::Services, PartLife::UntilReset);
}

std::map<std::string, json::NodePtr, std::less<>>& Cache() {
    return Parts().cache;
}

// The parsed file, or null with an error line.
json::NodePtr LoadJson(std::string_view path, std::string_view what) {
    // Only successes are stored, so a missing or broken file is tried and logged again on each
    // call. Scenes and templates share the entries, whatever the value of what.
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    const Package* package = Package::Current();
    if (!package) {
        Log::Error(std::string(what) + " " + std::string(path) + ": no package is open");
        return nullptr;
    }
    const auto text = package->LoadText(path, kJson);
    if (!text) return nullptr;
    json::Parser parser;
    json::NodePtr root = parser.Load(*text);
    if (!root) {
        Log::Error(std::string(path) + ": not JSON (" + parser.ErrorReason() + " at byte " +
                   std::to_string(parser.ErrorOffset()) + ")");
        return nullptr;
    }
    Cache().emplace(std::string(path), root);
    return root;
}

}  // namespace

SceneObject* Templates::Instantiate(std::string_view path, SceneObject* parent) {
    const json::NodePtr root = LoadJson(path, "template");
    if (!root) return nullptr;
    LoadContext ctx(LoadContext::Borrowed{}, path);  // the caller's path outlives the copy
    SceneObject* copy = nullptr;
    {
        // Stays open until the copy has its final name and the fixups have run, so the end of the
        // build finds it complete.
        ObjectLifecycle::BuildScope build;
        copy = ReadObject(*root, parent, ctx);
        if (copy) {
            // The parsed file is kept as long as this name, so its root's name holds.
            auto& names = Parts().cloneNames;
            auto named = names.find(path);
            if (named == names.end()) {
                // Has to read the name before SetName below: the first copy is still called "Root"
                // here, which gives "Root(Clone)". Later copies of the same path take both names
                // from the map.
                TemplateCache::Names made{SharedName::Intern(copy->name() + "(Clone)"),
                                          copy->sharedName()};
                named = names.emplace(std::string(path), std::move(made)).first;
            }
            copy->SetName(named->second.clone);
            ctx.SetTopLevel({copy}, true);
            ctx.RunFixups();
        }
    }
    return copy;
}

// An unset ref has an empty path, which ends in an error line and null, so callers that allow it
// test empty() first. The position replaces the file's one only after the build scope has closed.
SceneObject* Templates::Instantiate(const TemplateRef& ref, SceneObject* parent, Vec3 position) {
    SceneObject* copy = Instantiate(ref.path, parent);
    if (copy) copy->SetPosition(position);
    return copy;
}

// Drops the clone names together with the trees, so a changed root name is picked up by the next
// copy.
void Templates::Clear() {
    EngineContext::Drop<TemplateCache>();
}

void InstallSceneFiles() {
    // Returns false only when the file cannot be loaded or parsed.
    SceneManager::SetLoader([](const std::string& path, Scene&) {
        const json::NodePtr root = LoadJson(path, "scene");
        if (!root) return false;
        LoadContext ctx{path};
        const json::Node* objects = root->Find("objects");
        if (!objects || !objects->IsArray()) {
            ctx.Error("a scene file needs an \"objects\" list");
            return true;  // an empty scene: the file exists
        }
        // All roots are read before the fixups run, so the first object may refer to
        // "UIRoot/PanelRoot" even if UIRoot comes later in the list. An object that yields null is
        // left out and the rest still load.
        std::vector<SceneObject*> roots;
        for (const json::NodePtr& o : objects->AsArray())
            if (SceneObject* made = ReadObject(*o, nullptr, ctx)) roots.push_back(made);
        ctx.SetTopLevel(std::move(roots), false);
        ctx.RunFixups();
        return true;
    });
}

}  // namespace engine
