/*
 * Runs a script file against a game session without opening a window itself. Options and script
 * are fully parsed before the session begins, so a mistake in either ends with status 2 before any
 * game starts. Otherwise the script's own status is returned, or 1 after an exception.
 */
#include <exception>
#include <fstream>
#include <ostream>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/Runner.h"
#include "engine/app/StopSignals.h"

namespace app {

int CmdRun(const Args& args, std::ostream& out, std::ostream& err) {
    RunOptions options;
    if (!ParseRunOptions(args, options, err)) return 2;
    if (options.script.empty()) {
        err << "usage: greenhex run --script FILE [--package DIR] [--scene PATH] [--data-dir DIR]"
               " [--seed N] [--screen W H] [--render] [--log-endpoint URL] [--log-ca FILE]\n";
        return 2;
    }
    std::ifstream file(options.script);
    if (!file) {
        err << "greenhex run: cannot read script " << options.script << "\n";
        return 2;
    }
    std::vector<ScriptCommand> script;
    if (!ParseScript(file, options.script, script, err)) return 2;
    try {
        // Before the session: it is ended, and its records saved, however the run stops.
        engine::StopSignals::Scope signals;
        // Declared before the session, so it is destroyed after it and still exists while the
        // session shuts down.
        RunOutput output(out);
        GameSession session;
        if (!session.Begin(options, err)) return 2;
        return RunScript(script, options.script, out, err);
    } catch (const std::exception& e) {
        // Flushed first, so output already written comes before the failure message.
        out.flush();
        err << "greenhex run: internal failure: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
