/*
 * Reads the arguments once from left to right and stores each value in the options, stopping with
 * a message at the first bad one. Options set before that point keep their new values, and when an
 * option is repeated the last one wins.
 */
#include "app/RunOptions.h"

#include <charconv>

namespace app {
namespace {

// The whole text has to be a number of type T: "12x" fails because parsing stops early, "" and
// out-of-range values fail through ec. For the unsigned seed "-1" fails as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool ParseRunOptions(const Args& args, RunOptions& o, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop's own increment then steps past it. The next
        // argument is taken as it is, even if it looks like an option.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                err << "greenhex run: " << a << " needs a value\n";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--package") {
            if (!value(o.package)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--log-endpoint") {
            if (!value(o.logEndpoint)) return false;
        } else if (a == "--log-ca") {
            if (!value(o.logCa)) return false;
        } else if (a == "--seed") {
            std::string text;
            if (!value(text)) return false;
            if (!ParseNumber(text, o.seed)) {
                err << "greenhex run: --seed needs a whole number, got '" << text << "'\n";
                return false;
            }
        } else if (a == "--screen") {
            if (i + 2 >= args.size()) {
                err << "greenhex run: --screen needs a width and a height\n";
                return false;
            }
            // Both numbers go into a local first, so the option is set only from a complete,
            // positive pair.
            engine::Int2 size;
            if (!ParseNumber(args[i + 1], size.x) || !ParseNumber(args[i + 2], size.y) ||
                size.x <= 0 || size.y <= 0) {
                err << "greenhex run: --screen needs two positive whole numbers\n";
                return false;
            }
            o.screen = size;
            i += 2;
        } else if (a == "--render") {
            o.render = true;
        } else {
            err << "greenhex run: unknown option '" << a << "'\n";
            return false;
        }
    }
    return true;
}

}  // namespace app
