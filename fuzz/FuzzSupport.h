#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/json/Node.h"
#include "engine/json/Table.h"

namespace fuzz {

/// Stops the run with a message: libFuzzer keeps the input that got here.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
