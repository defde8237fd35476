#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, every other preset built, the fuzzers,
# then the formatting check.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs="$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Module boundaries first: it takes a fraction of a second and names the include to mend.
python3 tools/check-includes.py

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan

# Every other preset is built with all its targets (release: what play.sh and the
# benchmarks use), so none stops building unnoticed; ccache keeps the rebuilds cheap.
for preset in $(cmake --list-presets=build | sed -n 's/^ *"\(.*\)".*/\1/p'); do
    case "$preset" in
        dev | asan) continue ;;
        fuzz) [ -x tools/fuzz.sh ] && continue ;;  # built and run there
    esac
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
done

if [ -x tools/fuzz.sh ]; then tools/fuzz.sh; fi

tools/check-format.sh
echo "All tests passed."
