#include "app/Commands.h"

#include <ostream>

namespace app {

int CmdRun(const Args& args, std::ostream& out, std::ostream& err) {
    (void)args;
    (void)out;
    err << "greenhex run: not ready\n";
    return 1;
}

}  // namespace app
