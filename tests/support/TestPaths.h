#pragma once

// Where the checkout and the built program lie. The paths are compiled into one generated
// file, so every other test object is the same in any clone and ccache can reuse it.
// Forced into every test file by the build.

namespace greenhex::test {
const char* SourceDir();
const char* GreenhexBinary();
}  // namespace greenhex::test

#define GREENHEX_SOURCE_DIR (::greenhex::test::SourceDir())
#define GREENHEX_BINARY (::greenhex::test::GreenhexBinary())
