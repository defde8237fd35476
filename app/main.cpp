/*
 * Passes the command-line arguments after the program name to app::Main.
 */
#include <iostream>

#include "app/Commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return app::Main(app::Args(argv + 1, argv + argc), std::cout, std::cerr);
}
