/*
 * Lists a package's JSON files by walking its folder tree and sorting the paths.
 */
#include "app/PackageFiles.h"

#include <algorithm>
#include <system_error>

#include "engine/assets/Package.h"

namespace app {

std::vector<std::filesystem::path> PackageJsonFiles(const engine::Package& package) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // If the root cannot be opened, this gives the end iterator and sets ec, so the list comes
    // back empty.
    for (auto it = fs::recursive_directory_iterator(package.Root(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace app
