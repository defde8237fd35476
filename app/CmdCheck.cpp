/*
 * Runs ContentChecker over one package and prints its sorted problems, then a line of totals. The
 * exit status is 2 for bad arguments or no package, 1 when there is at least one error and 0
 * otherwise, so warnings alone do not fail the command.
 */
#include <ostream>

#include "app/Commands.h"
#include "app/ContentChecker.h"
#include "app/PackageArg.h"

namespace app {

// greenhex check [--package DIR]: every problem of a package, one per line.
int CmdCheck(const Args& argsIn, std::ostream& out, std::ostream& err) {
    Args args = argsIn;
    auto package = TakePackageArg(args, err);
    if (!package) return 2;
    if (!args.empty()) {
        err << "usage: greenhex check [--package DIR]\n";
        return 2;
    }
    // Set before the run, because the checker finds its files through Package::Current().
    engine::Package::SetCurrent(std::move(package));
    ContentChecker checker;
    checker.Run();
    for (const auto& p : checker.Problems())
        out << p.file << ":" << p.line << ": " << (p.error ? "error" : "warning") << ": "
            << p.message << "\n";
    const int errors = checker.ErrorCount(), warnings = checker.WarningCount();
    out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
        << (warnings == 1 ? " warning" : " warnings") << "\n";
    return errors > 0 ? 1 : 0;
}

}  // namespace app
