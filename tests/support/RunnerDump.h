#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HexWorld.h"

namespace testing_support {

/// The dump lines of a `greenhex run` of `script` on `world`'s package, each from "time" on,
/// and with `errors` every error line too. A failed run fails the test and gives its stderr.
inline std::string RunnerDump(const HexWorld& world, const std::string& script,
                              bool errors = false) {
    const auto run = world.RunScript(script);
    EXPECT_EQ(run.status, 0) << run.err;
    if (run.status != 0) return run.err;
    return HexWorld::EachLine(run.out, [errors](const std::string& line) {
        if (line.rfind("{\"dump\":", 0) == 0) return line.substr(line.find("\"time\"")) + "\n";
        return errors && line.find("\"level\":\"error\"") != std::string::npos ? line + "\n"
                                                                               : std::string();
    });
}

}  // namespace testing_support
