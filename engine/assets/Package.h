#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// A content package: a folder whose files are addressed by resource paths. A resource
/// path has no extension ("CsvConfig/MapConfig/地图表_MapInfoCfg") and names exactly one
/// file below the root with one of the known extensions. Paths never reach outside the
/// root: "..", absolute paths and symlinks that lead out are refused.
class Package {
public:
    /// Why a resource path did not resolve.
    enum class Fault { None, EmptyPath, Escapes, Missing, Ambiguous, NotAFile };

    struct Resolution {
        Fault fault = Fault::None;
        std::filesystem::path file;  // the file when fault is None
        std::string message;         // what went wrong, for a log line or a checker
    };

    /// Extensions a resource file may have, in the order they are tried.
    static std::span<const std::string_view> KnownExtensions();

    /// Null (with an error line) when the root is not a folder.
    static std::unique_ptr<Package> Open(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return m_root; }

    /// Where the deployment settings live. They are JSON and read with the game's JSON
    /// library by whoever needs them; the package itself only hands out the bytes.
    std::filesystem::path SettingsFile() const { return m_root / "settings.json"; }
    std::optional<std::string> LoadSettingsText() const;

    /// Resolves without logging. `extensions` narrows the candidates (".png"), so a
    /// sprite and a template may share a name; empty means every known extension.
    Resolution Find(std::string_view resourcePath,
                    std::span<const std::string_view> extensions = {}) const;

    /// Like Find, but logs an error and returns nothing when the path does not resolve.
    std::optional<std::filesystem::path> Resolve(
        std::string_view resourcePath, std::span<const std::string_view> extensions = {}) const;

    /// The bytes of a text resource, or nothing (with an error line).
    std::optional<std::string> LoadText(std::string_view resourcePath,
                                        std::span<const std::string_view> extensions = {}) const;

    /// The package the game reads from; null until the app (or a test) sets one.
    static const Package* Current();
    static void SetCurrent(std::unique_ptr<Package> package);

private:
    explicit Package(std::filesystem::path root) : m_root(std::move(root)) {}

    std::filesystem::path m_root;  // canonical
};

/// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

}  // namespace engine
