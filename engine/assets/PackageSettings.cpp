/*
 * Holds the settings of the current package in one static State. Load first returns everything to
 * the defaults, then parses the file and overrides the settings that fit, so nothing from an
 * earlier package survives. Layer names are not kept here but passed on to Layers, which Reset
 * clears along with the state.
 */
#include "engine/assets/PackageSettings.h"

#include <charconv>

#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/scene/Layers.h"

namespace engine {
namespace {

struct State {
    json::NodePtr root = json::Node::NewTable();
    std::string startScene = "Scenes/HexGame";
    Int2 referenceResolution{1280, 720};
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool PackageSettings::Load(const Package& package) {
    Reset();
    const auto text = package.LoadSettingsText();
    if (!text) return true;
    const std::string file = "settings.json";
    json::Parser parser;
    json::NodePtr root = parser.Load(*text);
    if (!root || !root->IsTable()) {
        Log::Error(file + ": not a JSON object");
        return false;
    }
    bool ok = true;
    State& s = S();
    // Published before the individual settings are checked, so Root() shows the file's content
    // even when Load goes on to return false.
    s.root = root;
    if (root->Has("startScene") && !ReadValue(*root->Get("startScene"), s.startScene)) {
        Log::Error(file + ": \"startScene\" must be a scene's resource path");
        ok = false;
    }
    // Read into a local first, so a value like [0, 720] leaves the default 1280 by 720 in place.
    Int2 res;
    if (root->Has("referenceResolution")) {
        if (ReadValue(*root->Get("referenceResolution"), res) && res.x > 0 && res.y > 0) {
            s.referenceResolution = res;
        } else {
            Log::Error(file + ": \"referenceResolution\" must be [width, height]");
            ok = false;
        }
    }
    if (const json::Node* layers = root->Find("layers")) {
        if (!layers->IsTable()) {
            Log::Error(file + ": \"layers\" must map layer numbers to names");
            return false;
        }
        for (const auto& entry : layers->AsTable()) {
            int layer = -1;
            const char* end = entry.key.data() + entry.key.size();
            auto [ptr, ec] = std::from_chars(entry.key.data(), end, layer);
            std::string name;
            // The key must be a number to its last character: "18" passes, "18x" stops short of
            // end, an empty key sets ec, and "-1" parses but is out of range. A bad entry is
            // skipped and the rest are still named.
            if (ec != std::errc() || ptr != end || layer < 0 || layer > 31 ||
                !ReadValue(*entry.value, name)) {
                Log::Error(file + ": layer \"" + entry.key + "\" must be 0 to 31 with a name");
                ok = false;
                continue;
            }
            Layers::SetName(layer, name);
        }
    }
    return ok;
}

const std::string& PackageSettings::startScene() {
    return S().startScene;
}
Int2 PackageSettings::referenceResolution() {
    return S().referenceResolution;
}
// Load and Reset put another node in the state, so fetch the reference again after either.
const json::Node& PackageSettings::Root() {
    return *S().root;
}

void PackageSettings::Reset() {
    S() = State{};
    Layers::Reset();
}

namespace {
const bool kResetRegistered =
    EngineContext::OnReset(ResetStage::Services, [] { PackageSettings::Reset(); });
}  // namespace

}  // namespace engine
