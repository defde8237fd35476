/*
 * Holds the deployment settings as one shared object in the engine context and overwrites its
 * shipped values from a parsed settings.json. Load checks each key on its own: an absent key
 * changes nothing, and a malformed one is logged while the value that stood before remains. The
 * two remote log settings are not kept here but handed on to LogManager. Reset drops the object.
 */
#include "game/services/ServiceSettings.h"

#include "engine/assets/JsonValues.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "game/services/LogManager.h"

namespace game {
// Judges the text alone, without touching the disk. An empty path passes because it stands for no
// CA file. "certs/ca.pem" passes, while "a/../b" is refused although it would end inside the
// package.
bool ServiceSettings::IsPackageRelative(const std::string& path) {
    if (path.empty()) return true;
    const std::filesystem::path p(path);
    // On POSIX systems a backslash is an ordinary character, so "..\x" would be a single part and
    // slip past the ".." test below.
    if (p.is_absolute() || path.find('\\') != std::string::npos) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// A reset brings the shipped values back (a test that changes a setting leaves no trace).
ServiceSettings& ServiceSettings::Current() {
    return engine::EngineContext::Part<ServiceSettings>(engine::ResetStage::Game,
                                                        engine::PartLife::UntilReset);
}

void ServiceSettings::Load(const engine::json::Node& settings,
                           const std::filesystem::path& packageRoot) {
    auto bad = [](const char* key, const char* shape) {
        engine::Log::Error(std::string("settings.json: \"") + key + "\" must be " + shape +
                           "; the shipped value stays");
    };
    ServiceSettings& s = Current();
    std::string text;
    if (const auto* key = settings.Find("saveStringKey")) {
        // The size counts bytes, so eight characters with a non-ASCII one among them are refused.
        if (engine::ReadValue(*key, text) && text.size() == 8)
            s.saveStringKey = text;
        else
            bad("saveStringKey", "eight characters");
    }
    int mask = 0;
    if (const auto* m = settings.Find("assetBundleMask")) {
        // The range is tested on the int, before the cast: 300 would otherwise wrap to 44
        // unnoticed.
        if (engine::ReadValue(*m, mask) && mask >= 0 && mask <= 255)
            s.assetBundleMask = static_cast<std::uint8_t>(mask);
        else
            bad("assetBundleMask", "a byte value 0 to 255");
    }
    if (const auto* k = settings.Find("cryptCompressKey")) {
        const bool hex = engine::ReadValue(*k, text) && text.size() == 64 &&
                         text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (hex)
            s.cryptCompressKey = text;
        else
            bad("cryptCompressKey", "64 hexadecimal digits");
    }

    // Starts from the settings in force, so a key that is absent or refused keeps its present
    // value when the whole set is written back below.
    TovoGame::LogUploadSettings upload = TovoGame::LogManager::UploadSettings();
    if (const auto* e = settings.Find("logEndpoint")) {
        // Records never travel in clear: an endpoint of another scheme is refused.
        if (engine::ReadValue(*e, text) && (text.empty() || TovoGame::IsHttpsUrl(text)))
            upload.endpoint = text;
        else
            bad("logEndpoint", "empty or an https:// URL");
    }
    if (const auto* ca = settings.Find("logCaFile")) {
        // An empty text stays empty; joined to the root it would name the package directory
        // itself.
        if (engine::ReadValue(*ca, text) && IsPackageRelative(text))
            upload.caFile = text.empty() ? text : (packageRoot / text).string();
        else
            bad("logCaFile", "a file path inside the package");
    }
    TovoGame::LogManager::SetUploadSettings(upload);
}

void ServiceSettings::Reset() {
    engine::EngineContext::Drop<ServiceSettings>();
}

}  // namespace game
