#!/usr/bin/env bash
# Builds the game and plays the default package. Without a display (or until the window
# exists) it runs the headless demo and prints what happens.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target greenhex
exec build/release/app/greenhex play "$@"
