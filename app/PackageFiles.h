#pragma once

#include <filesystem>
#include <vector>

namespace engine {
class Package;
}

namespace app {

/// Every JSON file of `package`, sorted by path so the checker reports in a stable order.
/// A folder that cannot be read ends the walk instead of failing the check.
std::vector<std::filesystem::path> PackageJsonFiles(const engine::Package& package);

}  // namespace app
