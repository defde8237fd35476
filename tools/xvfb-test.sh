#!/usr/bin/env bash
# Runs the window tests of the test program (the window itself, and a play-through of the
# first level driven with X pointer input) under a virtual X display. Without xvfb-run
# it says so and reports the test as skipped (exit 77).
set -euo pipefail
tests="$1"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed (package xvfb): the window test is skipped"
    exit 77
fi
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy GREENHEX_X_TEST=1
exec xvfb-run -a -s "-screen 0 640x480x24" "$tests" --gtest_filter='WindowUnderX.*'
