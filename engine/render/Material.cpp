/*
 * Reads materials from the open package's JSON and keeps each under its path, so that later
 * requests share one read-only object. Floats go in through one setter, which also keeps copies of
 * the two values that drawing needs, and the main texture is resolved when it is first asked for,
 * not at load. A missing package, text that is no JSON object or a bad shader entry stops a load;
 * other bad properties are logged and loading goes on.
 */
#include "engine/render/Material.h"

#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Forgotten by a process reset.
struct MaterialCache {
    std::map<std::string, std::shared_ptr<const Material>, std::less<>> cache;
};

std::map<std::string, std::shared_ptr<const Material>, std::less<>>& Cache() {
    return EngineContext::Part<MaterialCache>(ResetStage::Services, PartLife::UntilReset).cache;
}

}  // namespace

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

void Material::SetFloat(std::string name, float value) {
    // Both comparisons come before the map line, which moves `name` away.
    if (name == "_Cutoff") m_cutoff = value;
    if (name == "_BuildSwitch") m_buildSwitch = value;
    m_floats[std::move(name)] = value;
}

const Texture* Material::drawnTexture() const {
    if (mainTexture) return mainTexture.get();
    if (texture.empty()) return nullptr;
    // The path is remembered even when the load gave null, so a bad one is not asked for again at
    // each draw; giving `texture` another path makes the next call load afresh.
    if (m_loadedPath != texture) {
        m_loaded = Textures::Load(texture);  // cached there too, so a bad path is logged once
        m_loadedPath = texture;
    }
    return m_loaded.get();
}

std::shared_ptr<const Material> Materials::Load(std::string_view path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    const std::string where = "material " + std::string(path);
    const Package* package = Package::Current();
    if (!package) {
        Log::Error(where + ": no package is open");
        return nullptr;
    }
    static constexpr std::string_view kJson[] = {".json"};
    const auto text = package->LoadText(path, kJson);
    if (!text) return nullptr;
    json::Parser parser;
    const json::NodePtr root = parser.Load(*text);
    if (!root || !root->IsTable()) {
        Log::Error(where + ": not a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->path = std::string(path);
    std::string shader;
    if (!ReadValue(*root->Get("shader"), shader) || shader.empty()) {
        Log::Error(where + ": \"shader\" must name a shader");
        return nullptr;
    }
    material->shader = std::move(shader);
    if (root->Has("color") && !ReadValue(*root->Get("color"), material->color))
        Log::Error(where + ": \"color\" must be [r, g, b] or [r, g, b, a]");
    if (root->Has("texture") && !ReadValue(*root->Get("texture"), material->texture))
        Log::Error(where + ": \"texture\" must be a sprite path");
    if (root->Has("transparent") && !ReadValue(*root->Get("transparent"), material->transparent))
        Log::Error(where + ": \"transparent\" must be true or false");
    if (root->Has("renderQueue") && !ReadValue(*root->Get("renderQueue"), material->renderQueue))
        Log::Error(where + ": \"renderQueue\" must be a whole number");
    if (const json::Node* floats = root->Find("floats")) {
        if (!floats->IsTable()) {
            Log::Error(where + ": \"floats\" must be an object of numbers");
        } else {
            for (const auto& entry : floats->AsTable()) {
                float value = 0;
                if (ReadValue(*entry.value, value)) {
                    // Goes through SetFloat so that a "_Cutoff" in the file also reaches cutoff(),
                    // which does not look in the map.
                    material->SetFloat(entry.key, value);
                } else {
                    Log::Error(where + ": float property " + entry.key + " is not a number");
                }
            }
        }
    }
    // Only a finished material is kept: the failures above returned early, so their path is tried
    // again on the next call.
    Cache().emplace(std::string(path), material);
    return material;
}

// Materials still held elsewhere live on through their shared pointers; a later Load of the same
// path builds a new object.
void Materials::Clear() {
    EngineContext::Drop<MaterialCache>();
}

}  // namespace engine
