#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "engine/json/Node.h"

namespace app {

/// What a `dump` prints: frame, time and the named sections (every section when `only` is
/// empty).
engine::json::NodePtr DumpTable(const std::vector<std::string>& only);

/// One parsed script line.
struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

/// Parses a whole script; false with "FILE:LINE: message" on `err` for the first bad line.
bool ParseScript(std::istream& in, const std::string& fileName, std::vector<ScriptCommand>& out,
                 std::ostream& err);

/// While alive, prints every engine log line and statistics event as JSON Lines on `out`.
/// Made before the session begins, so start-up lines are printed too.
class RunOutput {
public:
    explicit RunOutput(std::ostream& out);
    ~RunOutput();
    RunOutput(const RunOutput&) = delete;
    RunOutput& operator=(const RunOutput&) = delete;

private:
    std::ostream& m_out;
    int m_logToken = 0;
};

/// Runs a parsed script in the current session, printing JSON Lines on `out`.
/// Returns the exit status of `greenhex run`.
/// `screenshotDir`, when given, holds the screenshots of relative file names.
int RunScript(const std::vector<ScriptCommand>& script, const std::string& fileName,
              std::ostream& out, std::ostream& err, const std::string& screenshotDir = {});

}  // namespace app
