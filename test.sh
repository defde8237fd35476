#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the formatting check.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs="$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan

if [ -x tools/fuzz.sh ]; then tools/fuzz.sh; fi

tools/check-format.sh
echo "All tests passed."
