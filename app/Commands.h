#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

/// Each subcommand takes the arguments after its name and returns the exit status.
int CmdRun(const Args& args, std::ostream& out, std::ostream& err);
int CmdPlay(const Args& args, std::ostream& out, std::ostream& err);
int CmdJson(const Args& args, std::ostream& out, std::ostream& err);
int CmdCsv(const Args& args, std::ostream& out, std::ostream& err);
int CmdTable(const Args& args, std::ostream& out, std::ostream& err);
int CmdCheck(const Args& args, std::ostream& out, std::ostream& err);

/// Dispatches `greenhex COMMAND ...`.
int Main(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace app
