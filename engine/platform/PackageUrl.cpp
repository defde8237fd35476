/*
 * Turns names written for a packed archive into file URLs of a folder on disk. ToFileUrl strips
 * the root that AssetRoot builds, has SafeRelative check the remainder, joins it to the
 * streaming-assets folder and encodes the result. Nothing is cached, so a changed package path
 * counts from the next call.
 */
#include "engine/platform/PackageUrl.h"

#include <filesystem>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::string AbsoluteText(const std::filesystem::path& p) {
    std::string text = std::filesystem::absolute(p).lexically_normal().string();
    // Normalising "/data/" keeps its last slash, which would end up before "!/assets/". The size
    // test keeps the root "/" itself.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool SafeRelative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/') return false;
    if (rel.find('\0') != std::string_view::npos) return false;
    // Compares whole components: "a/../b" is refused even though it stays inside, while "a..b"
    // passes.
    for (const auto& part : std::filesystem::path(rel))
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string PackageUrl::AssetRoot() {
    return "jar:file://" + AbsoluteText(Paths::PackagePath()) + "!/assets/";
}

std::optional<std::string> PackageUrl::ToFileUrl(std::string_view jarUrl) {
    const std::string root = AssetRoot();
    if (jarUrl.substr(0, root.size()) != root) return std::nullopt;
    const std::string_view rel = jarUrl.substr(root.size());
    if (!SafeRelative(rel)) return std::nullopt;
    const std::string file = AbsoluteText(Paths::StreamingAssetsPath()) + "/" + std::string(rel);
    // Percent-encode all but the unreserved characters and '/', so '#', '?' and '%' in a
    // file name stay part of the name.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : file) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                          c == '/';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // A space, 0x20, becomes "%20". The unsigned type keeps UTF-8 bytes above 127 from
            // giving a negative index.
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

}  // namespace engine
