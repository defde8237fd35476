#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/Commands.h"
#include "engine/assets/Package.h"

namespace app {

/// Takes "--package DIR" out of `args` (the built-in default package without it) and
/// opens that package; null, with a message on `err`, when it is no folder.
inline std::unique_ptr<engine::Package> TakePackageArg(Args& args, std::ostream& err) {
    std::string dir = GREENHEX_DEFAULT_PACKAGE;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--package") continue;
        if (i + 1 >= args.size()) {
            err << "--package needs a folder\n";
            return nullptr;
        }
        dir = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
    }
    auto package = engine::Package::Open(dir);
    if (!package) err << "no package folder at '" << dir << "'\n";
    return package;
}

}  // namespace app
