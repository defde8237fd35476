#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::json {
class Node;
}

namespace game {

/// Deployment settings of the file and cipher services. They belong to the package's
/// settings.json ("saveStringKey", "assetBundleMask", "cryptCompressKey"); the values here
/// are the shipped ones and stand until the package reader fills them in.
struct ServiceSettings {
    /// DES key and vector of the save strings: exactly eight bytes.
    std::string saveStringKey = "Pax7#4&9";
    /// XOR mask of the first 50 bytes of an asset package; shared with the packer.
    std::uint8_t assetBundleMask = 0x86;
    /// The crypt_compress key: 64 hexadecimal digits (32 bytes).
    std::string cryptCompressKey =
        "a5aa3c0b9118d5b39c3905da290656e69a060465acc5c03e8ea92ab6cba7a70f";

    static ServiceSettings& Current();
    /// Takes the service settings of a package's settings.json: the three above and the
    /// remote log's "logEndpoint" and "logCaFile" (a CA file path relative to the package).
    /// A value of the wrong shape is logged and the shipped one kept.
    static void Load(const engine::json::Node& settings, const std::filesystem::path& packageRoot);
    /// "logCaFile" must name a file below the package root: no "..", not absolute.
    static bool IsPackageRelative(const std::string& path);
    /// Back to the shipped values (tests).
    static void Reset();
};

}  // namespace game
