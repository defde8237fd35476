#include "app/Commands.h"

#include <ostream>

namespace app {

int CmdPlay(const Args& args, std::ostream& out, std::ostream& err) {
    (void)args;
    (void)err;
    out << "greenhex: headless demo\n";
    return 0;
}

}  // namespace app
