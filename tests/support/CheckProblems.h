#pragma once

#include <string>
#include <vector>

#include "app/ContentChecker.h"

namespace testing_support {

/// The problems the checker finds in one file, as "LINE: error|warning: MESSAGE".
inline std::vector<std::string> ProblemsOf(const app::ContentChecker& checker,
                                           const std::string& file) {
    std::vector<std::string> out;
    for (const auto& p : checker.Problems())
        if (p.file == file)
            out.push_back(std::to_string(p.line) + ": " + (p.error ? "error" : "warning") + ": " +
                          p.message);
    return out;
}

}  // namespace testing_support
