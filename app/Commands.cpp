/*
 * Keeps the subcommands in one table that serves both dispatch and the usage text. Main compares
 * the first argument with the names and hands the remaining ones to the matching function, whose
 * result becomes the exit status. An unknown name prints the usage and gives 2.
 */
#include <iostream>
#include <string_view>

#include "app/Commands.h"

namespace app {
namespace {

struct Command {
    std::string_view name;
    int (*run)(const Args&, std::ostream&, std::ostream&);
    std::string_view usage;
};

// A new row makes a command both callable and listed. The gaps inside the usage strings are padded
// by hand to line up.
constexpr Command kCommands[] = {
    {"play", CmdPlay,
     "play [--package DIR]            play the game (headless demo without a display)"},
    {"run", CmdRun, "run --script FILE [options]      run a script headless, print JSON Lines"},
    {"json", CmdJson, "json [--pretty] [--escape] [--binary] [FILE]   check and print a JSON file"},
    {"csv", CmdCsv, "csv FILE                         how the table reader sees one CSV file"},
    {"table", CmdTable, "table NAME [--package DIR]       the records of one table as JSON"},
    {"check", CmdCheck, "check [--package DIR]            every problem of a content package"},
};

void PrintUsage(std::ostream& err) {
    err << "usage: greenhex COMMAND ...\n";
    for (const Command& c : kCommands)
        err << "  greenhex " << c.usage << "\n";
}

}  // namespace

int Main(const Args& args, std::ostream& out, std::ostream& err) {
    // Also keeps args[0] below from being read on an empty list.
    if (args.empty()) return CmdPlay({}, out, err);
    for (const Command& c : kCommands) {
        if (args[0] == c.name) return c.run(Args(args.begin() + 1, args.end()), out, err);
    }
    err << "greenhex: unknown command '" << args[0] << "'\n";
    PrintUsage(err);
    return 2;
}

}  // namespace app
