#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Package URLs of the desktop build. On Android the streaming assets live inside the
/// installed package and are named "jar:file://<package>!/assets/<file>"; here the package
/// is a folder and those names map to files below its streaming-assets folder, which the
/// web request layer fetches as file URLs.
class PackageUrl {
public:
    /// "jar:file://" + the absolute package path + "!/assets/".
    static std::string AssetRoot();
    /// The file URL for a package URL below AssetRoot(); nullopt for any other text and for
    /// a name that would leave the streaming-assets folder.
    static std::optional<std::string> ToFileUrl(std::string_view jarUrl);
};

}  // namespace engine
