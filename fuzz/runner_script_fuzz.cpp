// Runner scripts: any text is a parsed script or one error naming its line; every value a
// parsed script holds lies in its stated range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream err;
    std::vector<app::ScriptCommand> script;
    const bool ok = app::ParseScript(in, "s.txt", script, err);
    if (ok != err.str().empty()) fuzz::Fail("a result and its message disagree");
    if (!ok && err.str().rfind("s.txt:", 0) != 0) fuzz::Fail("an error without its line");
    for (const auto& c : script) {
        if (c.name == "frames" && (std::stoll(c.args[0]) < 0 || std::stoll(c.args[0]) > 1000000))
            fuzz::Fail("frames out of range");
        if (c.name == "wait" && !(std::stod(c.args[0]) >= 0 && std::stod(c.args[0]) <= 3600))
            fuzz::Fail("wait out of range");
        if (c.name == "dt" && !(std::stod(c.args[0]) >= 0.0001 && std::stod(c.args[0]) <= 1))
            fuzz::Fail("dt out of range");
        if (c.name == "event")
            for (const auto& a : c.args)
                (void)std::stoi(a);  // throws, and so fails, outside the int range
    }
    return 0;
}
