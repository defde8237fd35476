// The faults of settings.json that the game would log at start-up, for ContentChecker.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/ContentChecker.h"
#include "app/JsonLines.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "game/services/ServiceSettings.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFile = "settings.json";
// The top-level keys that count as known. A new setting has to be added here too, or packages that
// use it get a warning.
constexpr std::string_view kKeys[] = {"startScene",    "referenceResolution", "layers",
                                      "saveStringKey", "assetBundleMask",     "cryptCompressKey",
                                      "logEndpoint",   "logCaFile",           "font",
                                      "spriteBorders", "mediaLimits"};
constexpr std::string_view kSceneExtensions[] = {".json"};

// The first quoted name of a message ("settings.json: \"logEndpoint\" must be ...").
std::string QuotedName(std::string_view message) {
    const size_t open = message.find('"');
    if (open == std::string_view::npos) return {};
    const size_t close = message.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(message.substr(open + 1, close - open - 1));
}

}  // namespace

// Works from the text inwards: is it JSON, is it an object, are its keys known, do the game's
// readers complain, do the named files exist. The first two failures end the check, as the later
// steps need a root table.
void CheckSettings(ContentChecker& checker) {
    const engine::Package* package = engine::Package::Current();
    if (package == nullptr) return;
    const auto text = package->LoadSettingsText();
    if (!text) return;  // the tables' pass reports a missing file
    const std::string file(kFile);
    engine::json::Parser parser;
    const engine::json::NodePtr root = parser.Load(*text);
    if (!root) {
        checker.Report(file, LineAtOffset(*text, parser.ErrorOffset()), true,
                       std::string("not JSON: ") + parser.ErrorReason());
        return;
    }
    if (!root->IsTable()) {
        checker.Report(file, 1, true, "settings must be a JSON object");
        return;
    }
    const JsonLines lines(*text);
    auto lineOf = [&](const std::string& key) { return lines.LineOf({key}); };
    for (const auto& entry : root->AsTable())
        if (std::find(std::begin(kKeys), std::end(kKeys), entry.key) == std::end(kKeys))
            checker.Report(file, lineOf(entry.key), false,
                           "unknown key \"" + entry.key + "\" ignored");

    // What the game's own readers log, each on the line of the key it names.
    const int token = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Info) return;
        std::string message = m.text;
        // The report carries the file name already, so the prefix goes: two characters more than
        // the name, for the colon and the space.
        if (message.rfind(file + ": ", 0) == 0) message.erase(0, file.size() + 2);
        const std::string name = QuotedName(message);
        // A layer message names an entry inside "layers", so its line is looked up by that path
        // and not as a top-level key.
        const bool layer = message.rfind("layer \"", 0) == 0;
        const int line = name.empty() ? 1 : layer ? lines.LineOf({"layers", name}) : lineOf(name);
        checker.Report(file, line, m.level != engine::LogLevel::Warning, message);
    });
    // Both readers must run while the subscription is alive, since their log lines are the
    // findings. The service settings are reset afterwards; the package settings stay, because the
    // start scene is read from them below.
    engine::PackageSettings::Load(*package);
    game::ServiceSettings::Load(*root, package->Root());
    engine::Log::Unsubscribe(token);
    game::ServiceSettings::Reset();

    // The start scene must be a scene file of the package.
    const std::string scene = engine::PackageSettings::startScene();
    const auto found = package->Find(scene, kSceneExtensions);
    if (found.fault != engine::Package::Fault::None)
        checker.Report(file, root->Has("startScene") ? lineOf("startScene") : 1, true,
                       "startScene: " + found.message);

    // The CA file must exist inside the package.
    std::string ca;
    // A missing, unreadable or empty value, or one that is not relative to the package, is passed
    // over here.
    if (const auto* node = root->Find("logCaFile"); node && engine::ReadValue(*node, ca) &&
                                                    !ca.empty() &&
                                                    game::ServiceSettings::IsPackageRelative(ca)) {
        std::error_code ec;
        // Resolves links and ".." without needing the file to exist. With the root /pkg, a link
        // that leads to /etc/ca.pem gives "../etc/ca.pem" and is reported. The comparison is
        // purely textual, so it relies on Root() being in resolved form too. The empty test must
        // come before the first part is read.
        const fs::path real = fs::weakly_canonical(package->Root() / ca, ec);
        const auto inside = real.lexically_relative(package->Root());
        if (ec || !fs::is_regular_file(real, ec) || inside.empty() || *inside.begin() == "..")
            checker.Report(file, lineOf("logCaFile"), true,
                           "logCaFile: '" + ca + "' names no file inside the package");
    }
}

}  // namespace app
