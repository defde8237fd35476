#!/usr/bin/env bash
# Makes content/Video/Opening.ogv, the opening clip of the default package, from code.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target greenhex_make_clip
mkdir -p content/Video
build/dev/tools/video/greenhex_make_clip content/Video/Opening.ogv "${1:-2}"
echo "wrote content/Video/Opening.ogv"
