/*
 * Reads settings.json into one State held by EngineContext and answers the accessors from it. Load
 * starts from the defaults and checks the keys one after another: a bad value gives an error line
 * and a false result, but later keys are still read. The parsed tree stays in State too, for
 * readers of other keys. Layer names go to Layers instead, so they need a reset of their own
 * beside the dropping of State.
 */
#include "engine/assets/PackageSettings.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/scene/Layers.h"

namespace engine {
namespace {

// The settings of the package open now; a reset brings back the defaults.
struct State {
    // Starts as an empty table, not null, so Root() can dereference it before any Load.
    json::NodePtr root = json::Node::NewTable();
    std::string startScene = "Scenes/HexGame";
    Int2 referenceResolution{1280, 720};
    MediaLimits limits;
};

// No window or texture is wider than this.
constexpr int kMaxScreenSide = 16384;

// Writes into limits key by key: a bad value keeps what was there, while the good keys around it
// still apply.
bool ReadLimits(const json::Node& node, MediaLimits& limits, const std::string& file) {
    if (!node.IsTable()) {
        Log::Error(file + ": \"mediaLimits\" must be an object of limits");
        return false;
    }
    bool ok = true;
    const auto positive = [&](const char* key, auto& into) {
        const json::Node* value = node.Find(key);
        if (!value) return;
        double d = 0;
        // !(d > 0) also refuses NaN, which d <= 0 would let through; the upper bound refuses
        // infinity.
        if (!ReadValue(*value, d) || !(d > 0) || d > 1e15) {
            Log::Error(file + ": \"mediaLimits\" \"" + key + "\" must be a number above 0");
            ok = false;
            return;
        }
        using T = std::remove_reference_t<decltype(into)>;
        // Clamped before the cast, since converting a double that does not fit an int is
        // undefined. A textureSide of 1e12 becomes 2147483647 here and kMaxScreenSide at the end.
        d = std::min(d, static_cast<double>(std::numeric_limits<T>::max()));
        // A fraction such as 0.5 is above 0 but truncates to 0 in an integer limit, so it is
        // lifted to 1; soundSeconds keeps 0.5.
        into = std::is_integral_v<T> ? std::max<T>(1, static_cast<T>(d)) : static_cast<T>(d);
    };
    static constexpr std::string_view kKeys[] = {"textureSide", "texturePixels", "clipPixels",
                                                 "soundSeconds", "meshTriangles"};
    // An unknown key only warns and leaves the result true.
    for (const auto& entry : node.AsTable())
        if (std::find(std::begin(kKeys), std::end(kKeys), entry.key) == std::end(kKeys))
            Log::Warning(file + ": \"mediaLimits\" key \"" + entry.key + "\" is unknown; ignored");
    positive("textureSide", limits.textureSide);
    positive("texturePixels", limits.texturePixels);
    positive("clipPixels", limits.clipPixels);
    positive("soundSeconds", limits.soundSeconds);
    positive("meshTriangles", limits.meshTriangles);
    limits.textureSide = std::min(limits.textureSide, kMaxScreenSide);
    return ok;
}

// Each entry [left, bottom, right, top], none negative; whether it fits its image is
// checked when the sprite loads.
bool CheckSpriteBorders(const json::Node& node, const std::string& file) {
    // Stores nothing: the borders stay in the tree that Root() returns, and this only reports
    // entries of the wrong form.
    if (!node.IsTable()) {
        Log::Error(file +
                   ": \"spriteBorders\" must map sprite paths to [left, bottom, right, top]");
        return false;
    }
    bool ok = true;
    for (const auto& entry : node.AsTable()) {
        std::vector<float> v;
        // The size test must come before min_element, which returns end() for an empty list, and
        // that must not be dereferenced.
        if (!ReadValue(*entry.value, v) || v.size() != 4 ||
            *std::min_element(v.begin(), v.end()) < 0) {
            Log::Error(file + ": \"spriteBorders\" of \"" + entry.key +
                       "\" must be [left, bottom, right, top] pixels, none negative");
            ok = false;
        }
    }
    return ok;
}

// Made with the defaults on first use, so the accessors work without a Load. The references they
// return point into this part and must not be kept across a Reset or Load.
State& S() {
    return EngineContext::Part<State>(ResetStage::Services, PartLife::UntilReset);
}

}  // namespace

bool PackageSettings::Load(const Package& package) {
    // Without this, keys absent from the new file would keep the previous package's values, and
    // its layer names would remain. It must come before S() below, as it drops the State that
    // reference would point to.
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
    // Kept before the keys are checked, so Root() shows the file even when Load returns false.
    s.root = root;
    if (root->Has("startScene") && !ReadValue(*root->Get("startScene"), s.startScene)) {
        Log::Error(file + ": \"startScene\" must be a scene's resource path");
        ok = false;
    }
    // Read into a local first, so that [1280, 0] is refused without touching the default.
    Int2 res;
    if (root->Has("referenceResolution")) {
        if (ReadValue(*root->Get("referenceResolution"), res) && res.x > 0 && res.y > 0 &&
            res.x <= kMaxScreenSide && res.y <= kMaxScreenSide) {
            s.referenceResolution = res;
        } else {
            Log::Error(file + ": \"referenceResolution\" must be [width, height], 1 to " +
                       std::to_string(kMaxScreenSide) + " pixels each");
            ok = false;
        }
    }
    // The call stands left of && so that it runs even when ok is already false; the other way
    // round, an earlier error would skip the limits.
    if (const json::Node* limits = root->Find("mediaLimits"))
        ok = ReadLimits(*limits, s.limits, file) && ok;
    // Only the type is checked; the path itself is left in the tree.
    if (const json::Node* font = root->Find("font"); font && !font->IsString()) {
        Log::Error(file + ": \"font\" must be the resource path of a .ttf, .otf or .ttc file");
        ok = false;
    }
    if (const json::Node* borders = root->Find("spriteBorders"))
        ok = CheckSpriteBorders(*borders, file) && ok;
    if (const json::Node* layers = root->Find("layers")) {
        if (!layers->IsTable()) {
            Log::Error(file + ": \"layers\" must map layer numbers to names");
            return false;
        }
        for (const auto& entry : layers->AsTable()) {
            int layer = -1;
            const char* end = entry.key.data() + entry.key.size();
            // from_chars stops at the first character that is no digit and still succeeds: "18a"
            // gives 18 with ptr at the "a", so ptr != end is what refuses it. An empty key fails
            // through ec.
            auto [ptr, ec] = std::from_chars(entry.key.data(), end, layer);
            std::string name;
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
const MediaLimits& PackageSettings::mediaLimits() {
    return S().limits;
}
// Stores the limits as given; the checks and clamps of ReadLimits do not apply.
void PackageSettings::SetMediaLimits(const MediaLimits& limits) {
    S().limits = limits;
}
const json::Node& PackageSettings::Root() {
    return *S().root;
}

void PackageSettings::Reset() {
    EngineContext::Drop<State>();
    Layers::Reset();
}

namespace {
// The layer names the settings gave live in the scene module; a reset takes them back too.
const bool kLayersResetRegistered =
    EngineContext::OnReset(ResetStage::Services, [] { Layers::Reset(); });
}  // namespace

}  // namespace engine
