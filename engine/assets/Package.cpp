/*
 * Turns resource paths into files below one root folder and reads their bytes. Find checks the
 * text of the path first, then tries each extension on disk; Resolve logs the fault it reports,
 * and LoadText goes on to ReadFileBytes. Open stores the root in canonical form, and Find brings
 * each existing candidate into the same form before comparing the two. The package that Current
 * returns is held by EngineContext until SetCurrent replaces it or a reset drops it.
 */
#include "engine/assets/Package.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The order picks no winner: Find goes on after the first match, so "Rock.json" beside "Rock.png"
// makes "Rock" ambiguous unless the caller narrows the extensions.
constexpr std::array<std::string_view, 12> kExtensions = {".csv", ".json", ".txt",  ".png",
                                                          ".ogg", ".wav",  ".ogv",  ".ttf",
                                                          ".ttc", ".otf",  ".glsl", ".bytes"};

// The package open now; a reset closes it.
struct CurrentPackage {
    std::unique_ptr<Package> package;
};

// A component that steps out of, or restarts from, the root.
bool IsEscapingComponent(std::string_view part) {
    // Find splits at '/' only, so a backslash or colon would stay inside a component, and Windows
    // reads those as a separator and a drive mark. ".." must match the whole component, so "a..b"
    // passes.
    return part == ".." || part.find('\\') != std::string_view::npos ||
           part.find(':') != std::string_view::npos;
}

std::string Quoted(std::string_view path) {
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted += '\'';
    quoted += path;
    quoted += '\'';
    return quoted;
}

// Compares whole components, not text: with the root /data/pack, the file /data/pack2/a.png fails
// at "pack" against "pack2", though the strings share a prefix. Both paths must be canonical.
bool IsInside(const fs::path& root, const fs::path& file) {
    auto rootIt = root.begin();
    auto fileIt = file.begin();
    for (; rootIt != root.end(); ++rootIt, ++fileIt) {
        if (fileIt == file.end() || *rootIt != *fileIt) return false;
    }
    return true;
}

}  // namespace

std::span<const std::string_view> Package::KnownExtensions() {
    return kExtensions;
}

std::unique_ptr<Package> Package::Open(const fs::path& root) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(root, ec);
    if (ec || !fs::is_directory(canonical, ec)) {
        Log::Error("Package: " + Quoted(root.string()) + " is not a folder");
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Package>(new Package(canonical));
}

std::optional<std::string> Package::LoadSettingsText() const {
    return ReadFileBytes(SettingsFile());
}

Package::Resolution Package::Find(std::string_view resourcePath,
                                  std::span<const std::string_view> extensions) const {
    Resolution result;
    const std::string shown = Quoted(resourcePath);
    if (resourcePath.empty()) {
        result.fault = Fault::EmptyPath;
        result.message = "empty resource path";
        return result;
    }
    // An absolute right-hand side would make the "/" operator below drop m_root. A NUL byte would
    // end the name early in the system's file calls, so the file opened would not be the one
    // checked.
    if (resourcePath.front() == '/' || resourcePath.find('\0') != std::string_view::npos) {
        result.fault = Fault::Escapes;
        result.message = "resource path " + shown + " is absolute";
        return result;
    }
    // With "a/../b" the components are "a", ".." and "b", and the second is refused. Stepping past
    // the '/' ends the loop: the last component has end == size(), so start becomes size() + 1.
    for (size_t start = 0; start <= resourcePath.size();) {
        size_t end = resourcePath.find('/', start);
        if (end == std::string_view::npos) end = resourcePath.size();
        if (IsEscapingComponent(resourcePath.substr(start, end - start))) {
            result.fault = Fault::Escapes;
            result.message = "resource path " + shown + " leads outside the package";
            return result;
        }
        start = end + 1;
    }

    if (extensions.empty()) extensions = kExtensions;
    const fs::path base = m_root / fs::path(std::string(resourcePath));
    std::error_code ec;
    int found = 0;
    for (std::string_view ext : extensions) {
        // Appends plain text, so "map.v2" becomes "map.v2.json"; replacing the extension would
        // lose ".v2", and "/" would add a folder level.
        fs::path candidate = base;
        candidate += std::string(ext);
        if (!fs::exists(candidate, ec)) continue;
        // A symlink may point anywhere; what counts is where it lands.
        const fs::path real = fs::canonical(candidate, ec);
        if (ec || !IsInside(m_root, real)) {
            result.fault = Fault::Escapes;
            result.message = "resource path " + shown + " leads outside the package";
            return result;
        }
        if (!fs::is_regular_file(real, ec)) {
            result.fault = Fault::NotAFile;
            result.message = "resource " + shown + " is not a file";
            return result;
        }
        // Two candidates that are links to one real file count as two as well. On a second match
        // the file is cleared, so no path is left beside a fault.
        if (++found == 1) {
            result.file = real;
        } else {
            result.fault = Fault::Ambiguous;
            result.message = "resource path " + shown + " names more than one file (" +
                             result.file.filename().string() + ", " +
                             candidate.filename().string() + ")";
            result.file.clear();
            return result;
        }
    }
    if (found == 0) {
        result.fault = Fault::Missing;
        result.message = "resource path " + shown + " names no file in the package";
        // For "Rock.png" the loop looked for "Rock.png.csv" and so on; if the bare name exists,
        // the likely slip is the written extension.
        if (base.has_extension() && fs::exists(base, ec))
            result.message += " (resource paths are written without extension)";
    }
    return result;
}

std::optional<fs::path> Package::Resolve(std::string_view resourcePath,
                                         std::span<const std::string_view> extensions) const {
    Resolution r = Find(resourcePath, extensions);
    if (r.fault != Fault::None) {
        Log::Error("Package: " + r.message);
        return std::nullopt;
    }
    return r.file;
}

std::optional<std::string> Package::LoadText(std::string_view resourcePath,
                                             std::span<const std::string_view> extensions) const {
    const auto file = Resolve(resourcePath, extensions);
    if (!file) return std::nullopt;
    auto bytes = ReadFileBytes(*file);
    // Resolve has already logged a path that did not resolve, so this covers just a file that was
    // found but not read.
    if (!bytes) Log::Error("Package: cannot read " + Quoted(file->string()));
    return bytes;
}

const Package* Package::Current() {
    const auto* current = EngineContext::Existing<CurrentPackage>();
    return current ? current->package.get() : nullptr;
}

void Package::SetCurrent(std::unique_ptr<Package> package) {
    // Clearing when nothing was set returns here, so no part is made merely to hold null.
    // Otherwise the assignment destroys the previous package, and pointers taken from Current()
    // must not be used after it.
    if (!package && !EngineContext::Existing<CurrentPackage>()) return;
    EngineContext::Part<CurrentPackage>(ResetStage::Services, PartLife::UntilReset).package =
        std::move(package);
}

// Logs nothing; the caller decides whether a failure matters. An empty file gives an empty string,
// not nothing.
std::optional<std::string> ReadFileBytes(const fs::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    std::string bytes(ec ? 0 : static_cast<size_t>(size), '\0');
    size_t used = std::fread(bytes.data(), 1, bytes.size(), f);
    // Cuts the zero filling when fewer bytes came than the size promised. If the size was unknown,
    // nothing has been read yet and the loop below fetches the whole file.
    bytes.resize(used);
    // The size was only a hint: the file may have grown meanwhile.
    char chunk[4096];
    while ((used = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, used);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart; it has to
    // be asked before the stream is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace engine
