#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "support/TempPackage.h"

namespace testing_support {

/// The lines `greenhex check` prints for a copy of the default package changed by `change`.
inline std::vector<std::string> CheckCopy(const std::function<void(TempPackage&)>& change) {
    TempPackage pkg;
    std::filesystem::copy(std::string(GREENHEX_SOURCE_DIR) + "/content", pkg.Root(),
                          std::filesystem::copy_options::recursive);
    change(pkg);
    std::ostringstream out, err;
    app::Main({"check", "--package", pkg.Root().string()}, out, err);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace testing_support
