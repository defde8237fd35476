#!/usr/bin/env bash
# Makes content/Video/Opening.ogv, the opening clip of the default package, from code:
# Theora pictures and their Vorbis sound track in one Ogg file (libtheora-dev, libvorbis-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target greenhex_make_clip
mkdir -p content/Video
build/dev/tools/video/greenhex_make_clip content/Video/Opening.ogv "${1:-2}"
echo "wrote content/Video/Opening.ogv ($(stat -c %s content/Video/Opening.ogv) bytes)"
